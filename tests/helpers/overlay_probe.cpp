// Runs the real full-screen loop over a stand-in content whose frames are black
// and keep a worker busy, so that what the loop adds (overlay, clock) can be
// read off the canvas.
//   overlay_probe figures <early.png> <late.png>
//     saves the canvas as the loop first composed it with the overlay and again
//     after 3 s, then ends the run; prints when the early picture was composed
//     and, under each picture's name, the overlay lines it holds
//     ("early line: CPU: ...").
//   overlay_probe series <folder>
//     a screenshot run (one picture a second into folder, F2 as usual, named
//     probe_f2_<n>) that completes its cycle after 4 s.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/text/utf8.h"
#include "engine/win32/run/full_screen_run.h"
#include "engine/win32/graphics/png_writer.h"
#include "tests/engine/win32/null_content.h"

namespace {

constexpr double kLateSeconds = 3.0;
constexpr double kSeriesSeconds = 4.0;

class ProbeContent : public wsse::testing_support::NullContent {
public:
    // Without paths the content saves nothing itself.
    ProbeContent(const wchar_t* earlyPath, const wchar_t* latePath, std::chrono::milliseconds frameTime)
        : earlyPath_(earlyPath), latePath_(latePath), frameTime_(frameTime) {}
    ~ProbeContent() override { JoinWorker(); }

    void Initialize(int width, int height, bool) override {
        canvas_.CreateCanvas(width, height);
        start_ = clock_.Now();
    }
    // Each frame keeps one core busy, as a renderer would.
    void StartFrame() override {
        JoinWorker();
        ready_ = false;
        worker_ = std::thread([this] {
            auto until = std::chrono::steady_clock::now() + frameTime_;
            while (std::chrono::steady_clock::now() < until) {
            }
            ready_ = true;
        });
    }
    bool IsFrameReady() override { return ready_; }
    // Like a renderer, finishing puts the new frame (black) into the canvas.
    void FinishFrame() override {
        JoinWorker();
        std::fill_n(canvas_.Pixels(), static_cast<size_t>(canvas_.Width()) * canvas_.Height(), 0xFF000000u);
    }
    bool IsRendering() override { return worker_.joinable(); }
    void AbandonFrame() override { JoinWorker(); }
    HDC GetCanvasDC() override { return canvas_.Dc(); }
    wsse::Canvas* GetCanvas() override { return &canvas_; }
    // The canvas still holds the previous paint's composition here, unless a frame
    // was collected since (then it is black): keep a composition when due, then draw black.
    void Draw(HDC dc, int width, int height) override {
        double seconds = clock_.Since(start_);
        if (earlyPath_ && !savedEarly_ && HasOverlay()) {
            savedEarly_ = wsse::SavePng(canvas_, earlyPath_);
            std::printf("early at %.2f s\n", seconds);
            PrintOverlayLines("early");
        }
        if (latePath_ && !savedLate_ && seconds >= kLateSeconds && HasOverlay()) {
            savedLate_ = wsse::SavePng(canvas_, latePath_);
            PrintOverlayLines("late");
            PostQuitMessage(savedEarly_ && savedLate_ ? 0 : 3);
        }
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    float GetFadeLevel() override { return 1.0f; }
    int GetCompletedCycles() override { return clock_.Since(start_) >= kSeriesSeconds ? 1 : 0; }
    bool WantsContinuousRedraw() override { return true; }
    int GetScreenshotName(wchar_t* buffer, int capacity) override {
        return std::swprintf(buffer, static_cast<size_t>(capacity), L"probe_f2_%d", screenshotNames_++);
    }
    void FormatStatusText(wchar_t* buffer, int capacity, double) override {
        std::swprintf(buffer, static_cast<size_t>(capacity), L"Route Probe at zoom 4321");
    }

    // The loop draws the overlay after the content, so at Draw the last lines
    // drawn are those of the composition the canvas still holds.
    void RememberOverlayLines(std::span<const wchar_t* const> lines) { lastLines_.assign(lines.begin(), lines.end()); }

private:
    void PrintOverlayLines(const char* picture) const {
        for (const std::wstring& line : lastLines_) std::printf("%s line: %s\n", picture, wsse::WideToUtf8(line).c_str());
        std::fflush(stdout);
    }
    // Anything but black near the top: a paint composed the overlay since the last frame was collected.
    bool HasOverlay() const {
        int rows = std::min(canvas_.Height(), 80);
        return std::any_of(canvas_.Pixels(), canvas_.Pixels() + static_cast<size_t>(canvas_.Width()) * rows,
                           [](uint32_t p) { return (p & 0xFFFFFF) != 0; });
    }
    void JoinWorker() {
        if (worker_.joinable()) worker_.join();
    }

    const wchar_t* earlyPath_;
    const wchar_t* latePath_;
    std::chrono::milliseconds frameTime_;
    int screenshotNames_ = 0;
    wsse::Canvas canvas_;
    wsse::PerformanceClock clock_;
    int64_t start_ = 0;
    std::thread worker_;
    std::atomic<bool> ready_{false};
    bool savedEarly_ = false;
    bool savedLate_ = false;
    std::vector<std::wstring> lastLines_;
};

}  // namespace

int Usage() {
    std::fprintf(stderr, "usage: overlay_probe figures <early.png> <late.png> | series <folder>\n");
    return 2;
}

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return Usage();
    bool figures = std::wcscmp(argv[1], L"figures") == 0;
    if (figures ? argc < 4 : std::wcscmp(argv[1], L"series") != 0) return Usage();
    // Slow frames in a series: an F2 then rarely comes right after a collected
    // frame, when the canvas holds that frame alone until the next paint.
    ProbeContent content(figures ? argv[2] : nullptr, figures ? argv[3] : nullptr,
                         std::chrono::milliseconds(figures ? 25 : 300));
    wsse::ScreenshotConfig series{1, {}};
    if (!figures) std::wcsncpy(series.folder, argv[2], std::size(series.folder) - 1);

    wsse::EngineConfig config;
    config.productName = L"Probe";
    config.hasInfoOverlay = true;
    config.content = &content;
    config.settings.ShowContent = true;
    config.settings.ShowOverlay = true;
    config.hasClock = !figures;
    config.settings.ShowClock = !figures;
    config.onOverlayLinesDrawn = [&content](std::span<const wchar_t* const> lines) {
        content.RememberOverlayLines(lines);
    };
    wsse::FullScreenRun run(config, figures ? nullptr : &series);
    return run.Run(GetModuleHandleW(nullptr));
}
