#pragma once
#include <windows.h>

#include <cstdint>

#include "engine/command_line.h"
#include "engine/system_info.h"
#include "engine/usage_sampling.h"
#include "engine/win32/engine_config.h"
#include "engine/win32/gpu_usage_query.h"
#include "engine/win32/info_overlay.h"
#include "engine/win32/overlay_clock.h"
#include "engine/win32/performance_clock.h"
#include "engine/win32/screen_saver_window.h"

namespace wsse {

// One full-screen run: the windows, the content's frame cycle, pacing, fades,
// the settings dialog on F1 and screenshots, all on the UI thread. The content
// renders on its own threads between StartFrame and FinishFrame; this loop
// only starts, polls, collects and paints.
class FullScreenRun {
public:
    FullScreenRun(EngineConfig& config, const ScreenshotConfig* screenshots);
    FullScreenRun(const FullScreenRun&) = delete;
    FullScreenRun& operator=(const FullScreenRun&) = delete;

    // Returns the exit code: 1 when the windows cannot be created, else the quit code.
    int Run(HINSTANCE instance);

private:
    bool Setup(HINSTANCE instance);
    void DeriveShownParts();
    void SetupOverlayAndClock();
    // One pass of the loop; false when the run ends.
    bool Pass();
    bool PumpMessages();
    void OpenSettingsDialog(HINSTANCE instance);
    void FinishFrameInFlight();
    void SampleUsage(int64_t now, double elapsed);
    bool CollectFrame(int64_t now, double elapsed);  // false when a screenshot run is complete
    void SaveTimedScreenshot(int64_t now);
    void AdvanceAnimation(double dt, float& levelAfter);
    void StartNextFrame(int64_t now);
    void Paint(HDC windowDc, int windowWidth, int windowHeight);
    void PaintOverlay(HDC canvasDc);
    void Invalidate();
    void Teardown();

    EngineConfig& config_;
    IScreenSaverContent& content_;
    const ScreenshotConfig* screenshots_;
    HINSTANCE instance_ = nullptr;
    PerformanceClock clock_;
    ScreenSaverWindow window_;
    // Declared after the windows: released before them, the clock before the overlay.
    SystemInfo systemInfo_;
    InfoOverlay overlay_;
    Clock clockFace_;
    CpuUsageSampler cpuSampler_;
    GpuUsageQuery gpuQuery_;
    double cpuUsage_ = 0;
    int renderWidth_ = 0;
    int renderHeight_ = 0;
    bool showContent_ = true;
    bool showOverlay_ = false;
    bool showClock_ = false;
    double fps_ = 0;
    int32_t frameCount_ = 0;
    int64_t sampleStart_ = 0;
    int64_t lastPass_ = 0;
    int64_t lastStart_ = 0;
    int64_t lastRepaint_ = 0;
    int64_t lastShot_ = 0;
    int32_t shotIndex_ = 0;
    bool screenshotMode_ = false;
    bool rendering_ = false;
    bool haveFrame_ = false;
    bool fading_ = false;
    int exitCode_ = 0;
    wchar_t statusText_[256] = {};
};

}  // namespace wsse
