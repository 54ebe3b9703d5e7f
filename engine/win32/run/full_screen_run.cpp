#include "engine/win32/run/full_screen_run.h"

#include <algorithm>
#include <string>

#include "engine/text/text_format.h"
#include "engine/text/ui_text.h"
#include "engine/win32/dialog/dpi.h"
#include "engine/win32/graphics/png_writer.h"
#include "engine/win32/run/screenshot_files.h"
#include "engine/win32/dialog/settings_dialog.h"
#include "engine/win32/overlay/system_info_reader.h"
#include "engine/win32/system/system_library.h"

namespace wsse {

namespace {

// Whether the content must be initialised again (the power setting needs no new content).
bool SameSettings(const EngineSettings& a, const EngineSettings& b) {
    return a.ForceCPU == b.ForceCPU && a.ShowContent == b.ShowContent && a.ShowOverlay == b.ShowOverlay &&
           a.ShowClock == b.ShowClock;
}

struct TimerFunctions {
    decltype(&::timeBeginPeriod) beginPeriod;
    decltype(&::timeEndPeriod) endPeriod;
};

const TimerFunctions* Timers() {
    return LoadSystemFunctions<TimerFunctions>(L"winmm.dll", [](SystemModule& m, TimerFunctions& f) {
        m.Find(f.beginPeriod, "timeBeginPeriod").Find(f.endPeriod, "timeEndPeriod");
    });
}

// Sleep(1) would last a whole scheduler tick (about 15.6 ms) on Windows, which
// would cap the loop far below its repaint rate; ask for 1 ms for the run.
class TimerResolution {
public:
    TimerResolution() : timers_(Timers()) {
        if (timers_) timers_->beginPeriod(1);
    }
    ~TimerResolution() {
        if (timers_) timers_->endPeriod(1);
    }
    TimerResolution(const TimerResolution&) = delete;
    TimerResolution& operator=(const TimerResolution&) = delete;

private:
    const TimerFunctions* timers_;
};

// Appends " | part" to the status line, cut to the buffer.
void AppendStatus(wchar_t* buffer, int capacity, const wchar_t* part) {
    const std::wstring line = std::wstring(buffer) + L" | " + part;
    CopyText(buffer, capacity, line.c_str());
}

}  // namespace

FullScreenRun::FullScreenRun(EngineConfig& config, const ScreenshotConfig* screenshots)
    : config_(config),
      content_(*config.content),
      screenshots_(screenshots),
      pacer_(screenshots && screenshots->intervalSeconds > 0 ? screenshots->intervalSeconds : 0) {}

int FullScreenRun::Run(HINSTANCE instance) {
    instance_ = instance;
    if (!Setup(instance)) return 1;
    TimerResolution resolution;
    while (Pass()) {
    }
    // A screen saver vanishes at the first sign of the user: off the screen
    // before anything waits, and the frame in flight is given up, not awaited.
    window_.HideWindows();
    AbandonFrameInFlight();
    Teardown();
    return exitCode_;
}

bool FullScreenRun::Setup(HINSTANCE instance) {
    if (!window_.CreateScreenSaverWindows(instance, config_.emulatedMonitorCount)) return false;
    window_.settingsLocked = ScreenSaverIsPasswordProtected();
    if (content_.IsInteractive()) window_.interactive = true;
    content_.GetRenderSize(window_.width, window_.height, renderWidth_, renderHeight_);
    content_.Initialize(renderWidth_, renderHeight_, config_.settings.ForceCPU);
    normalWorkers_ = content_.GetRenderWorkerCount();
    DeriveShownParts();
    SetupOverlayAndClock();

    pacer_.OpenUsageWindow(Now());
    cpuUsage_ = 0;
    CpuTimes baseline;
    if (ReadSystemTimes(baseline)) cpuSampler_.Baseline(baseline);
    statusText_[0] = L'\0';
    window_.paint = [this](HDC dc, int width, int height) { Paint(dc, width, height); };
    // The system answers each registration with the setting's value, as a
    // message the first passes handle; until then the display counts as on.
    powerNotifications_.Register(window_.hwnd);
    ApplyPower();

    if (showContent_) {
        content_.Update(0);
        StartFrame(Now());
    } else {
        Invalidate();
    }
    pacer_.Start(Now());
    shotIndex_ = 0;
    return true;
}

void FullScreenRun::DeriveShownParts() {
    showContent_ = config_.settings.ShowContent;
    showOverlay_ = config_.hasInfoOverlay && config_.settings.ShowOverlay;
    showClock_ = config_.hasClock && config_.settings.ShowClock;
}

void FullScreenRun::SetupOverlayAndClock() {
    if (config_.hasInfoOverlay) {
        GatherSystemInfo(systemInfo_);
        overlay_.SetupInfoOverlay(renderWidth_, renderHeight_, window_.width, window_.height, content_.GetCanvasDC(),
                                  systemInfo_, content_.UsesReducedResolution(), static_cast<int>(WindowDpi(window_.hwnd)));
    }
    if (showClock_) clockFace_.SetupClock(renderWidth_, renderHeight_);
}

bool FullScreenRun::Pass() {
    if (!PumpMessages()) return false;
    if (window_.powerChanged) ApplyPower();
    if (window_.settingsRequested) OpenSettingsDialog(instance_);
    if (renderingPaused_) {
        // Nobody sees the screen: no frames, no repaints, no animation time;
        // input, a power notification or the quit message wakes the loop.
        WaitForMessages();
        return true;
    }

    double now = Now();
    double dt = pacer_.TakeAnimationStep(now);
    SampleUsage(now);

    if (!showContent_) {
        // Clicks, the interactive exit and F2 wait until the content is shown again.
        if (pacer_.Rendering()) AbandonFrameInFlight();
        const FramePacer::HiddenPass pass = FramePacer::HiddenContentPass(showClock_);
        if (pass.repaint) Invalidate();
        Sleep(static_cast<DWORD>(pass.restMilliseconds));
        return true;
    }

    if (pacer_.Rendering() && content_.IsFrameReady() && !CollectFrame(now)) return false;

    if (window_.interactiveExitRequested) {
        content_.HandleClick(-1, -1, renderWidth_, renderHeight_);
        return false;
    }
    if (window_.clickPending) {
        window_.clickPending = false;
        content_.HandleClick(window_.clickX, window_.clickY, renderWidth_, renderHeight_);
    }
    if (window_.screenshotRequested) {
        window_.screenshotRequested = false;
        SaveNamedScreenshot(config_.productName, content_);
    }

    float level = AdvanceAnimation(dt);
    if (pacer_.ContinuousRepaintDue(now, level, content_.WantsContinuousRedraw())) Invalidate();
    StartNextFrame(now);
    Sleep(1);
    return true;
}

bool FullScreenRun::PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            exitCode_ = static_cast<int>(msg.wParam);
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

double FullScreenRun::Now() const { return clock_.Seconds(0, clock_.Now()); }

void FullScreenRun::StartFrame(double now) {
    content_.StartFrame();
    pacer_.FrameStarted();
    if (config_.onFrameStarted) config_.onFrameStarted(now);
}

void FullScreenRun::AbandonFrameInFlight() {
    if (pacer_.Rendering() && content_.IsRendering()) content_.AbandonFrame();
    pacer_.FrameAbandoned();
}

void FullScreenRun::OpenSettingsDialog(HINSTANCE instance) {
    window_.settingsRequested = false;
    AbandonFrameInFlight();  // the dialog comes up at once; a new frame starts after it
    EngineSettings before = config_.settings;
    int signature = content_.GetSettingsSignature();
    bool clockWasShown = showClock_;
    bool confirmed = false;
    {
        CursorShownScope cursor;
        window_.dialogOpen = true;
        confirmed = ShowSettingsDialog(instance, window_.hwnd, config_, config_.settings, &content_);
        window_.dialogOpen = false;
        window_.RestartGracePeriod();
    }

    if (confirmed) {
        if (!SameSettings(before, config_.settings) || signature != content_.GetSettingsSignature()) {
            content_.Initialize(renderWidth_, renderHeight_, config_.settings.ForceCPU);
            pacer_.ContentInitialised();
            gpuQuery_.Release();  // set up again after the next collected frame
        }
        DeriveShownParts();
        if (showClock_ && !clockWasShown) clockFace_.SetupClock(renderWidth_, renderHeight_);
        ApplyPower();
    }
    window_.settingsRequested = false;
    if (showContent_ && !renderingPaused_) {
        StartFrame(Now());
    } else {
        Invalidate();
    }
    pacer_.SkipAnimationTime(Now());  // the time spent in the dialog is no animation time
}

void FullScreenRun::SampleUsage(double now) {
    if (!pacer_.TakeUsageSample(now, showContent_)) return;
    cpuUsage_ = SampleCpuUsage(cpuSampler_);
    if (config_.hasGpuRenderer && gpuQuery_.Ready()) gpuQuery_.Sample();
}

bool FullScreenRun::CollectFrame(double now) {
    content_.FinishFrame();
    FramePacer::Collected collected = pacer_.FrameCollected(now, content_.GetFadeLevel(),
                                                           content_.WantsContinuousRedraw());
    if (collected.firstFrame && config_.hasGpuRenderer) gpuQuery_.Setup();
    if (collected.repaint) Invalidate();
    if (collected.saveScreenshot) SaveTimedScreenshot();
    return !pacer_.ScreenshotRunComplete(content_.GetCompletedCycles());
}

// The canvas holds the frame just collected, alone: no overlay, no clock.
void FullScreenRun::SaveTimedScreenshot() {
    wchar_t path[kPathCapacity] = {};
    TimedScreenshotPath(screenshots_->folder, shotIndex_++, path, kPathCapacity);
    if (const Canvas* canvas = content_.GetCanvas()) SavePng(*canvas, path);
}

// Advances the animation unless a fade waits for its frame; returns the fade
// level to pace repaints with.
float FullScreenRun::AdvanceAnimation(double dt) {
    float before = content_.GetFadeLevel();
    if (!pacer_.MayAdvance(before)) return before;
    content_.Update(dt);
    float after = content_.GetFadeLevel();
    if (pacer_.Advanced(before, after, content_.CanApplyFade())) {
        content_.ApplyFade(1.0f);  // the faded frame at full brightness, not rendered again
        Invalidate();
    }
    return after;
}

void FullScreenRun::StartNextFrame(double now) {
    switch (pacer_.NextFrame(now, content_.GetFadeLevel(), content_.CanApplyFade())) {
    case FramePacer::NextStep::Wait:
        return;
    case FramePacer::NextStep::ApplyFade:
        // Fades re-present the last frame at another brightness instead of rendering.
        content_.ApplyFade(content_.GetFadeLevel());
        Invalidate();
        return;
    case FramePacer::NextStep::StartFrame:
        StartFrame(now);  // the time the pacer decided at
        return;
    }
}

void FullScreenRun::Paint(HDC windowDc, int windowWidth, int windowHeight) {
    HDC canvasDc = content_.GetCanvasDC();
    if (!showContent_) {
        RECT all{0, 0, renderWidth_, renderHeight_};
        FillRect(canvasDc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    window_.CopyToMirrors(canvasDc, renderWidth_, renderHeight_);
    if (showContent_) content_.Draw(canvasDc, renderWidth_, renderHeight_);
    if (showClock_) clockFace_.DrawClock(canvasDc, renderWidth_, renderHeight_);
    if (config_.hasInfoOverlay) PaintOverlay(canvasDc);

    const Canvas* canvas = content_.GetCanvas();
    if (!canvas || !canvas->Dc()) return;
    SetStretchBltMode(windowDc, HALFTONE);
    StretchBlt(windowDc, 0, 0, windowWidth, windowHeight, canvas->Dc(), 0, 0, canvas->Width(), canvas->Height(),
               SRCCOPY);
}

void FullScreenRun::PaintOverlay(HDC canvasDc) {
    if (showOverlay_) {
        statusText_[0] = L'\0';
        if (showContent_) {
            content_.FormatStatusText(statusText_, static_cast<int>(std::size(statusText_)), pacer_.Fps());
            if (batterySaver_) AppendStatus(statusText_, static_cast<int>(std::size(statusText_)), GetUiText(BatterySaverStatus));
        }
        int32_t gpuUsage = config_.hasGpuRenderer ? gpuQuery_.UsagePercent() : -1;
        overlay_.DrawInfoOverlay(canvasDc, statusText_, cpuUsage_, gpuUsage);
    } else {
        overlay_.DrawSettingsHint(canvasDc);
    }
    if (config_.onOverlayLinesDrawn) config_.onOverlayLinesDrawn(overlay_.LastLines());
}

void FullScreenRun::Invalidate() { InvalidateRect(window_.hwnd, nullptr, FALSE); }

void FullScreenRun::ApplyPower() {
    window_.powerChanged = false;
    const PowerDecision decision = DecidePower(
        {config_.settings.FollowPowerPlan, ShownDisplay(window_.power), window_.power.batterySaver, normalWorkers_});
    HoldExecutionState(decision.holdDisplayAndSystem ? ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED : 0);
    content_.LimitRenderWorkers(decision.workerCount);
    pacer_.LimitFrameStarts(decision.maxFrameStartsPerSecond);
    batterySaver_ = window_.power.batterySaver;
    if (decision.renderingPaused != renderingPaused_) {
        renderingPaused_ = decision.renderingPaused;
        if (renderingPaused_) {
            AbandonFrameInFlight();  // started again from where the flight stands when the display is back
        } else {
            pacer_.SkipAnimationTime(Now());  // the dark interval is no animation time: no jump, no fade
            Invalidate();
        }
    }
    if (config_.onPowerDecision) config_.onPowerDecision(Now(), decision);
}

void FullScreenRun::HoldExecutionState(EXECUTION_STATE held) {
    if (executionState_ && heldState_ == held) return;
    executionState_.reset();
    executionState_.emplace(held);
    heldState_ = held;
    if (config_.onExecutionState) config_.onExecutionState(Now(), static_cast<uint32_t>(held));
}

void FullScreenRun::WaitForMessages() {
    // MWMO_INPUTAVAILABLE: a message that came in before the wait also ends it.
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// The clock, the overlay and the windows are released by their owners, in that
// order, when the run object ends.
void FullScreenRun::Teardown() {
    executionState_.reset();
    gpuQuery_.Release();
    window_.paint = nullptr;
}

}  // namespace wsse
