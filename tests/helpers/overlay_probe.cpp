// Runs the real full-screen loop over a stand-in content that keeps a worker
// busy for every frame and draws black, so that the overlay can be read off the
// composed canvas: saves the canvas as the loop composed it shortly after the
// start and again after a few seconds, then ends the run.
//   overlay_probe <early.png> <late.png>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/win32/full_screen_run.h"
#include "engine/win32/png_writer.h"

namespace {

constexpr double kEarlySeconds = 0.4;  // before the first usage sample, which comes after a second
constexpr double kLateSeconds = 3.0;

class ProbeContent : public wsse::IScreenSaverContent {
public:
    ProbeContent(const wchar_t* earlyPath, const wchar_t* latePath) : earlyPath_(earlyPath), latePath_(latePath) {}
    ~ProbeContent() override { JoinWorker(); }

    void Initialize(int width, int height, bool) override {
        canvas_.CreateCanvas(width, height);
        start_ = clock_.Now();
    }
    void GetRenderSize(int windowWidth, int windowHeight, int& renderWidth, int& renderHeight) override {
        renderWidth = windowWidth;
        renderHeight = windowHeight;
    }
    bool UsesReducedResolution() override { return false; }
    // Each frame keeps one core busy for 25 ms, as a renderer would.
    void StartFrame() override {
        JoinWorker();
        ready_ = false;
        worker_ = std::thread([this] {
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(25);
            while (std::chrono::steady_clock::now() < until) {
            }
            ready_ = true;
        });
    }
    bool IsFrameReady() override { return ready_; }
    void FinishFrame() override { JoinWorker(); }
    bool IsRendering() override { return worker_.joinable(); }
    HDC GetCanvasDC() override { return canvas_.dc.Get(); }
    wsse::Canvas* GetCanvas() override { return &canvas_; }
    // The canvas still holds the previous paint's composition here: keep it when due, then draw black.
    void Draw(HDC dc, int width, int height) override {
        double seconds = clock_.Since(start_);
        if (!savedEarly_ && seconds >= kEarlySeconds) savedEarly_ = wsse::SavePng(canvas_, earlyPath_);
        if (!savedLate_ && seconds >= kLateSeconds) {
            savedLate_ = wsse::SavePng(canvas_, latePath_);
            PostQuitMessage(savedEarly_ && savedLate_ ? 0 : 3);
        }
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    void Update(double) override {}
    float GetFadeLevel() override { return 1.0f; }
    bool IsFadingOut() override { return false; }
    bool ReservedFlag() override { return false; }
    int GetCompletedCycles() override { return 0; }
    bool CanApplyFade() override { return false; }
    void ApplyFade(float) override {}
    bool WantsContinuousRedraw() override { return true; }
    void GetViewInfo(wsse::ViewInfo&) override {}
    bool IsInteractive() override { return false; }
    bool HandleClick(int, int, int, int) override { return false; }
    void LoadSettings() override {}
    void SaveSettings() override {}
    int GetSettingsSignature() override { return 0; }
    bool Resize(int, int) override { return true; }
    void InitSettingsControls(HWND) override {}
    void ApplySettingsControls(HWND) override {}
    bool HandleSettingsMessage(HWND, UINT, WPARAM, LPARAM) override { return false; }
    int GetScreenshotName(wchar_t* buffer, int capacity) override {
        return capacity > 0 ? (buffer[0] = L'\0', 0) : 0;
    }
    void FormatStatusText(wchar_t* buffer, int capacity, double) override {
        std::swprintf(buffer, static_cast<size_t>(capacity), L"Route Probe at zoom 4321");
    }
    std::unique_ptr<wsse::IPreviewContent>& CreatePreviewContent(std::unique_ptr<wsse::IPreviewContent>& out, int,
                                                                 int, bool) override {
        return out;
    }

private:
    void JoinWorker() {
        if (worker_.joinable()) worker_.join();
    }

    const wchar_t* earlyPath_;
    const wchar_t* latePath_;
    wsse::Canvas canvas_;
    wsse::PerformanceClock clock_;
    int64_t start_ = 0;
    std::thread worker_;
    std::atomic<bool> ready_{false};
    bool savedEarly_ = false;
    bool savedLate_ = false;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: overlay_probe <early.png> <late.png>\n");
        return 2;
    }
    ProbeContent content(argv[1], argv[2]);
    wsse::EngineConfig config;
    config.productName = L"Probe";
    config.hasInfoOverlay = true;
    config.content = &content;
    config.settings.ShowContent = true;
    config.settings.ShowOverlay = true;
    config.settings.ShowClock = false;
    wsse::FullScreenRun run(config, nullptr);
    return run.Run(GetModuleHandleW(nullptr));
}
