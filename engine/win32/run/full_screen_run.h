#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>

#include "engine/run/command_line.h"
#include "engine/run/frame_pacer.h"
#include "engine/overlay/system_info.h"
#include "engine/overlay/usage_sampling.h"
#include "engine/win32/config/engine_config.h"
#include "engine/win32/overlay/gpu_usage_query.h"
#include "engine/win32/overlay/info_overlay.h"
#include "engine/win32/overlay/overlay_clock.h"
#include "engine/win32/system/performance_clock.h"
#include "engine/win32/run/power_notifications.h"
#include "engine/win32/run/screen_saver_window.h"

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
    double Now() const;  // seconds on the performance counter
    bool PumpMessages();
    void OpenSettingsDialog(HINSTANCE instance);
    void StartFrame(double now);
    void AbandonFrameInFlight();
    void SampleUsage(double now);
    bool CollectFrame(double now);  // false when a screenshot run is complete
    void SaveTimedScreenshot();
    float AdvanceAnimation(double dt);
    void StartNextFrame(double now);
    void Paint(HDC windowDc, int windowWidth, int windowHeight);
    void PaintOverlay(HDC canvasDc);
    void Invalidate();
    // Decides from the power reports and the setting, and carries the decision out.
    void ApplyPower();
    void HoldExecutionState(EXECUTION_STATE held);
    // While nothing is rendered: sleeps until a message comes, without a timeout.
    static void WaitForMessages();
    void Teardown();

    EngineConfig& config_;
    IScreenSaverContent& content_;
    const ScreenshotConfig* screenshots_;
    HINSTANCE instance_ = nullptr;
    PerformanceClock clock_;
    ScreenSaverWindow window_;
    PowerNotifications powerNotifications_;  // after the window: unregistered before it goes
    std::optional<ExecutionStateScope> executionState_;  // from the set-up to the teardown
    EXECUTION_STATE heldState_ = 0;
    int32_t normalWorkers_ = 1;
    bool renderingPaused_ = false;  // the display is off: no frame starts
    bool batterySaver_ = false;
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
    FramePacer pacer_;
    int32_t shotIndex_ = 0;
    int exitCode_ = 0;
    wchar_t statusText_[256] = {};
};

}  // namespace wsse
