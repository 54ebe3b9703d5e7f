// Runs the real full-screen loop over a stand-in content and plays the power
// notifications a system would send, from a thread of its own, logging what
// the loop does with them. Each line starts with seconds of the performance
// counter, the clock the run's hooks report on:
//   power_probe <follow 0|1>
//   "<t> exec <flags>"        the execution state asked for (ES_ flags, 0: none)
//   "<t> decision paused=<0|1> workers=<n> starts=<n>"
//   "<t> workers <n>"         the render workers the content was limited to
//   "<t> frame"               a frame start
//   "<t> update <dt>"         the first animation step after each decision, of dt seconds
//   "<t> status <line>"       the overlay's status line, when it changes
//   "<t> sent <what>"         a notification delivered, once the window's handler returned
//   "<t> ready for input"     the display is off again; a mouse move must end the run
//   "<t> mouse <x> <y>"       a mouse move the loop took from its queue
// The script: after 10 frames the console display goes off; after a second of
// dark it comes back; after 10 more frames battery saver goes on, and after 20
// frames under it (and three seconds after the start) the display goes off
// again and the probe waits for input.
// The exit code is the run's.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/text/utf8.h"
#include "engine/win32/run/full_screen_run.h"
#include "engine/win32/run/power_notifications.h"
#include "engine/win32/system/performance_clock.h"
#include "tests/engine/win32/null_content.h"

namespace {

std::mutex printMutex;

void Log(double seconds, const std::string& what) {
    std::lock_guard lock(printMutex);
    std::printf("%.6f %s\n", seconds, what.c_str());
    std::fflush(stdout);
}

// Frames complete at once on a canvas of their own, so the overlay has one to draw on.
class PowerContent : public wsse::testing_support::NullContent {
public:
    explicit PowerContent(const wsse::PerformanceClock& clock) : clock_(clock) {}
    void Initialize(int width, int height, bool) override { canvas_.CreateCanvas(width, height); }
    HDC GetCanvasDC() override { return canvas_.Dc(); }
    wsse::Canvas* GetCanvas() override { return &canvas_; }
    float GetFadeLevel() override { return 1.0f; }
    void Update(double dt) override {
        if (std::exchange(logNextUpdate_, false)) Log(Seconds(), "update " + std::to_string(dt));
    }
    void LogNextUpdate() { logNextUpdate_ = true; }
    void FormatStatusText(wchar_t* buffer, int capacity, double) override {
        std::swprintf(buffer, static_cast<size_t>(capacity), L"Route Probe");
    }
    int32_t GetRenderWorkerCount() override { return 6; }
    void LimitRenderWorkers(int32_t count) override { Log(Seconds(), "workers " + std::to_string(count)); }
    double Seconds() const { return clock_.Seconds(0, clock_.Now()); }

private:
    const wsse::PerformanceClock& clock_;
    wsse::Canvas canvas_;
    bool logNextUpdate_ = false;  // UI thread only
};

// Counts frame starts for the script thread.
struct FrameCount {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    bool ended = false;
    void Add() {
        {
            std::lock_guard lock(mutex);
            ++count;
        }
        changed.notify_all();
    }
    // False when the run ended first.
    bool WaitFor(int frames) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return ended || count >= frames; });
        return !ended;
    }
    int Now() {
        std::lock_guard lock(mutex);
        return count;
    }
    void End() {
        {
            std::lock_guard lock(mutex);
            ended = true;
        }
        changed.notify_all();
    }
};

HWND FindRunWindow(DWORD uiThread) {
    HWND found = nullptr;
    EnumThreadWindows(
        uiThread,
        [](HWND hwnd, LPARAM param) {
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
            if (std::wcscmp(name, L"WSSEScreenSaverWnd") != 0) return TRUE;
            *reinterpret_cast<HWND*>(param) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Delivers one notification as the system would: the setting's block lives in
// this process, and SendMessage runs the window's handler on its own thread
// while this one waits, so the pointer stays valid throughout.
void Deliver(HWND window, wsse::PowerSetting setting, DWORD word) {
    struct {
        POWERBROADCAST_SETTING head;
        BYTE rest[sizeof(DWORD)];
    } block{};
    block.head.PowerSetting = wsse::PowerSettingGuid(setting);
    block.head.DataLength = sizeof(DWORD);
    std::memcpy(block.head.Data, &word, sizeof(word));
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&block.head),
                        SMTO_NORMAL, 10000, &result);
}

void Script(DWORD uiThread, FrameCount& frames, const PowerContent& content, double started) {
    if (!frames.WaitFor(10)) return;
    HWND window = FindRunWindow(uiThread);
    if (!window) {
        Log(content.Seconds(), "no run window");
        return;
    }
    auto send = [&](wsse::PowerSetting setting, DWORD word, const char* what) {
        Deliver(window, setting, word);
        Log(content.Seconds(), std::string("sent ") + what);
    };
    send(wsse::PowerSetting::ConsoleDisplay, 0, "display off");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    send(wsse::PowerSetting::ConsoleDisplay, 1, "display on");
    if (!frames.WaitFor(frames.Now() + 10)) return;
    send(wsse::PowerSetting::BatterySaver, 1, "battery saver on");
    if (!frames.WaitFor(frames.Now() + 20)) return;
    // Past the grace period for input: the first move sets the origin, the next ends the run.
    while (content.Seconds() < started + 3.0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    send(wsse::PowerSetting::ConsoleDisplay, 0, "display off");
    Log(content.Seconds(), "ready for input");
}

// Sees every message the loop takes from its queue, before the window does.
LRESULT CALLBACK OnMessageTaken(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_MOUSEMOVE) {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        Log(static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart),
            "mouse " + std::to_string(static_cast<short>(LOWORD(msg->lParam))) + " " +
                std::to_string(static_cast<short>(HIWORD(msg->lParam))));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct HookTraits {
    using Handle = HHOOK;
    static HHOOK Invalid() { return nullptr; }
    static void Close(HHOOK h) { UnhookWindowsHookEx(h); }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: power_probe <follow 0|1>\n");
        return 2;
    }
    wsse::PerformanceClock clock;
    PowerContent content(clock);
    FrameCount frames;
    std::wstring lastStatus;

    wsse::EngineConfig config;
    config.productName = L"Probe";
    config.hasInfoOverlay = true;
    config.content = &content;
    config.settings.ShowContent = true;
    config.settings.ShowOverlay = true;
    config.settings.FollowPowerPlan = std::wcscmp(argv[1], L"1") == 0;
    // The hooks' times and the probe's own are seconds of the same performance counter.
    config.onExecutionState = [](double seconds, uint32_t flags) { Log(seconds, "exec " + std::to_string(flags)); };
    config.onFrameStarted = [&frames](double seconds) {
        Log(seconds, "frame");
        frames.Add();
    };
    config.onPowerDecision = [&content](double seconds, const wsse::PowerDecision& d) {
        content.LogNextUpdate();
        Log(seconds, "decision paused=" + std::to_string(d.renderingPaused) + " workers=" +
                                   std::to_string(d.workerCount) + " starts=" + std::to_string(d.maxFrameStartsPerSecond));
    };
    config.onOverlayLinesDrawn = [&](std::span<const wchar_t* const> lines) {
        for (const wchar_t* line : lines) {
            if (std::wcsncmp(line, L"Route Probe", 11) != 0 || lastStatus == line) continue;
            lastStatus = line;
            Log(content.Seconds(), "status " + wsse::WideToUtf8(line));
        }
    };

    wsse::Unique<HookTraits> hook(SetWindowsHookExW(WH_GETMESSAGE, OnMessageTaken, nullptr, GetCurrentThreadId()));
    std::thread script(Script, GetCurrentThreadId(), std::ref(frames), std::cref(content), content.Seconds());
    int code = 0;
    {
        wsse::FullScreenRun run(config, nullptr);
        code = run.Run(GetModuleHandleW(nullptr));
    }  // the windows are gone: a late notification fails at once
    frames.End();
    script.join();
    return code;
}
