#pragma once
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/run/frame_pacer.h"
#include "engine/pixels/pixel_content.h"
#include "engine/overlay/usage_sampling.h"
#include "engine/x11/frame_presenter.h"
#include "engine/x11/info_overlay.h"
#include "engine/x11/overlay_clock.h"
#include "engine/x11/target_window.h"

namespace wsse {

// The XScreenSaver module's loop: the full-screen run's pacing (FramePacer)
// carried out on an X11 window. Each pass handles the window's events,
// collects a finished frame, advances the animation, repaints when due and
// starts the next frame; a stop signal, Esc, q or a closed window ends it,
// with the frame in flight given up rather than awaited.
// What the module shows over the picture.
struct ModuleLook {
    bool info = true;   // the information lines
    bool clock = true;  // the seven-segment clock
};

class ModuleRun {
public:
    // log: where --verbose notes how frames are presented and the overlay's
    // lines whenever they change ("overlay: ..."); null: nowhere.
    ModuleRun(Display* display, TargetWindow& window, IPixelContent& content, ModuleLook look, std::FILE* log);
    ModuleRun(const ModuleRun&) = delete;
    ModuleRun& operator=(const ModuleRun&) = delete;

    // Runs until asked to stop; the exit code: 0, or 1 on a failure, which
    // FailureReason() then names (no picture could be made, an X error).
    int Run();
    const std::string& FailureReason() const { return failure_; }

private:
    bool Pass();
    double Now() const;
    // False when no image of the new size could be made.
    bool FollowResize();
    bool MakeImage();
    void CollectFrame(double now);
    float AdvanceAnimation(double dt);
    void StartNextFrame(double now);
    void SetUpOverlayAndClock(double now);
    void SampleUsage(double now);
    void Paint(double now);
    void AbandonFrameInFlight();
    void LogOverlayLines();
    void WaitForInputOrDeadline(double now);

    Display* display_;
    TargetWindow& window_;
    IPixelContent& content_;
    FramePacer pacer_;
    FramePresenter presenter_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool repaint_ = false;
    ModuleLook look_;
    std::FILE* log_;
    SystemInfo systemInfo_;
    CpuUsageSampler cpuSampler_;
    InfoOverlay overlay_;
    Clock clock_;
    wchar_t statusText_[256] = {};
    std::vector<std::string> loggedLines_;
    std::string failure_;
};

}  // namespace wsse
