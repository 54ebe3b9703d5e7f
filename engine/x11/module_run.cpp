#include "engine/x11/module_run.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/run/stop_signal.h"
#include "engine/x11/coverage_surface.h"
#include "engine/x11/linux_system_info.h"

namespace wsse {

ModuleRun::ModuleRun(Display* display, TargetWindow& window, IPixelContent& content, ModuleLook look,
                     std::FILE* log)
    : display_(display),
      window_(window),
      content_(content),
      presenter_(display, window.Id(), window.GetVisual(), window.Depth()),
      look_(look),
      log_(log) {}

int ModuleRun::Run() {
    if (!MakeImage()) return 1;
    if (log_) std::fprintf(log_, "presenting with %s\n", presenter_.UsesSharedMemory() ? "MIT-SHM" : "XPutImage");
    if (look_.info) GatherSystemInfo(systemInfo_);
    SetUpOverlayAndClock(Now());
    pacer_.OpenUsageWindow(Now());
    CpuTimes baseline;
    if (ReadSystemTimes(baseline)) cpuSampler_.Baseline(baseline);
    content_.Update(0);
    content_.StartFrame(Now());
    pacer_.FrameStarted();
    pacer_.Start(Now());
    while (Pass()) {
    }
    AbandonFrameInFlight();
    return failure_.empty() ? 0 : 1;
}

bool ModuleRun::MakeImage() {
    if (presenter_.Resize(window_.Width(), window_.Height())) return true;
    failure_ = "cannot make a " + std::to_string(window_.Width()) + "x" + std::to_string(window_.Height()) +
               " image for the window, neither in shared memory nor in this process";
    return false;
}

bool ModuleRun::Pass() {
    if (StopRequested()) return false;
    WindowEvents events = window_.Pump();
    if (!events.failure.empty()) failure_ = std::move(events.failure);
    if (events.quit || !failure_.empty()) return false;
    if (events.resized && !FollowResize()) return false;

    const double now = Now();
    const double dt = pacer_.TakeAnimationStep(now);
    SampleUsage(now);
    if (pacer_.Rendering() && content_.IsFrameReady()) CollectFrame(now);
    const float level = AdvanceAnimation(dt);
    if (pacer_.ContinuousRepaintDue(now, level, true)) repaint_ = true;
    StartNextFrame(now);
    if (repaint_) Paint(now);
    WaitForInputOrDeadline(now);
    return true;
}

// Sleeps on the X connection until an event comes or the pacer's next step is
// due. A frame in flight cannot wake the loop, so it is looked for every
// couple of milliseconds. A signal (SIGTERM) ends the wait at once.
void ModuleRun::WaitForInputOrDeadline(double now) {
    constexpr double kFrameLookSeconds = 0.002;
    double due = pacer_.NextPassDue(now, content_.GetFadeLevel(), true);
    if (pacer_.Rendering()) due = std::min(due, now + kFrameLookSeconds);
    if (XPending(display_) > 0) return;
    const double seconds = due - Now();
    if (seconds <= 0) return;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(std::ceil(seconds * 1000.0)));
}

double ModuleRun::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// The flight goes on at the new size; the frame in flight was of the old one.
bool ModuleRun::FollowResize() {
    AbandonFrameInFlight();
    content_.Resize(window_.Width(), window_.Height());
    if (!MakeImage()) return false;
    SetUpOverlayAndClock(Now());
    repaint_ = true;
    return true;
}

// Both are laid out for the render size, which is the window's.
void ModuleRun::SetUpOverlayAndClock(double now) {
    if (look_.info) overlay_.Setup(window_.Width(), window_.Height(), systemInfo_, now);
    if (look_.clock) clock_.Setup(window_.Width(), window_.Height(), now);
}

// The decision is taken on every pass, so that the pacer's usage window moves
// on also when no figure is shown.
void ModuleRun::SampleUsage(double now) {
    if (!pacer_.TakeUsageSample(now, true) || !look_.info) return;
    CpuTimes times;
    if (ReadSystemTimes(times)) cpuSampler_.Sample(times);
}

void ModuleRun::CollectFrame(double now) {
    content_.FinishFrame(now);
    const FramePacer::Collected collected = pacer_.FrameCollected(now, content_.GetFadeLevel(), true);
    if (collected.repaint) repaint_ = true;
}

// Advances the animation unless a fade waits for its frame; returns the fade
// level to pace repaints with.
float ModuleRun::AdvanceAnimation(double dt) {
    const float before = content_.GetFadeLevel();
    if (!pacer_.MayAdvance(before)) return before;
    content_.Update(dt);
    const float after = content_.GetFadeLevel();
    if (pacer_.Advanced(before, after, content_.CanApplyFade())) repaint_ = true;
    return after;
}

void ModuleRun::StartNextFrame(double now) {
    switch (pacer_.NextFrame(now, content_.GetFadeLevel(), content_.CanApplyFade())) {
    case FramePacer::NextStep::Wait:
        return;
    case FramePacer::NextStep::ApplyFade:
        // The composer fades the last picture itself; the fade only needs showing.
        repaint_ = true;
        return;
    case FramePacer::NextStep::StartFrame:
        content_.StartFrame(now);
        return;
    }
}

// The picture, then the clock, then the information lines, as on Windows.
void ModuleRun::Paint(double now) {
    repaint_ = false;
    const PixelView canvas = presenter_.Pixels();
    if (!canvas.pixels) return;
    content_.Draw(canvas);
    if (look_.clock || look_.info) {
        CanvasContext context(canvas.pixels, canvas.width, canvas.height);
        if (look_.clock) clock_.Draw(context.Get(), canvas.width, canvas.height, now);
        if (look_.info) {
            content_.FormatStatusText(statusText_, static_cast<int>(std::size(statusText_)), pacer_.Fps());
            overlay_.Draw(context.Get(), statusText_, cpuSampler_.Percent(), now);
            LogOverlayLines();
        }
    }
    presenter_.Present();
}

// Tests take the overlay's figures from here and use the picture only to see them shown.
void ModuleRun::LogOverlayLines() {
    const std::span<const std::string> lines = overlay_.LastLines();
    if (!log_ || std::equal(lines.begin(), lines.end(), loggedLines_.begin(), loggedLines_.end())) return;
    loggedLines_.assign(lines.begin(), lines.end());
    for (const std::string& line : loggedLines_) std::fprintf(log_, "overlay: %s\n", line.c_str());
    std::fflush(log_);
}

void ModuleRun::AbandonFrameInFlight() {
    if (pacer_.Rendering()) content_.AbandonFrame();
    pacer_.FrameAbandoned();
}

}  // namespace wsse
