#include "engine/run/frame_pacer.h"

#include <algorithm>

namespace wsse {

void FramePacer::OpenUsageWindow(double now) {
    sampleStart_ = now;
    frameCount_ = 0;
    sampledThisWindow_ = false;
}

bool FramePacer::TakeUsageSample(double now, bool contentShown) {
    if (!UsageWindowOver(now)) return false;
    if (!contentShown) {
        // Also when this window was sampled while the content was still shown
        // (the dialog hid it before a frame came): otherwise nothing would ever
        // restart the window, and the figures would freeze.
        RestartHiddenUsageWindow(now);
        return true;
    }
    if (sampledThisWindow_) return false;
    sampledThisWindow_ = true;
    return true;
}

void FramePacer::Start(double now) {
    lastPass_ = lastStart_ = lastRepaint_ = lastShot_ = now;
    haveFrame_ = fading_ = false;
}

void FramePacer::LimitFrameStarts(int32_t perSecond) {
    startInterval_ = perSecond > 0 ? std::max(kFrameStartInterval, 1.0 / perSecond) : kFrameStartInterval;
}

double FramePacer::TakeAnimationStep(double now) {
    double dt = std::min(now - lastPass_, kMaxStepSeconds);
    lastPass_ = now;
    return dt;
}

void FramePacer::RestartHiddenUsageWindow(double now) {
    fps_ = 0;
    OpenUsageWindow(now);
}

FramePacer::Collected FramePacer::FrameCollected(double now, float level, bool continuousRedraw) {
    Collected result;
    result.firstFrame = !haveFrame_;
    rendering_ = false;
    if (level < 1.0f) fading_ = true;
    // While fully visible the continuous repaint shows the new frame anyway.
    result.repaint = !(haveFrame_ && level >= 1.0f && continuousRedraw);
    haveFrame_ = true;

    ++frameCount_;
    // The usage window restarts only here while the content is shown, so passes
    // between the end of the second and this frame each sample again.
    double elapsed = now - sampleStart_;
    if (elapsed >= kUsageWindowSeconds) {
        fps_ = frameCount_ / elapsed;
        OpenUsageWindow(now);
    }
    if (ScreenshotMode() && level >= 1.0f && now - lastShot_ >= screenshotInterval_) {
        lastShot_ = now;
        result.saveScreenshot = true;
    }
    return result;
}

bool FramePacer::Advanced(float before, float after, bool canApplyFade) {
    if (before >= 1.0f) return false;
    if (before <= 0.0f && after > 0.0f) fading_ = false;  // a new fade-in begins
    return after >= 1.0f && fading_ && canApplyFade;
}

bool FramePacer::ContinuousRepaintDue(double now, float level, bool continuousRedraw) {
    if (!continuousRedraw || !haveFrame_ || level < 1.0f || now < lastRepaint_ + kRepaintInterval) return false;
    lastRepaint_ = now;
    return true;
}

double FramePacer::NextPassDue(double now, float level, bool continuousRedraw) const {
    double due = now + kMaxStepSeconds;
    if (!rendering_) due = std::min(due, lastStart_ + startInterval_);
    if (continuousRedraw && haveFrame_ && level >= 1.0f) due = std::min(due, lastRepaint_ + kRepaintInterval);
    if (!sampledThisWindow_) due = std::min(due, sampleStart_ + kUsageWindowSeconds);
    return std::max(due, now);
}

FramePacer::NextStep FramePacer::NextFrame(double now, float level, bool canApplyFade) {
    if (rendering_ || now < lastStart_ + startInterval_) return NextStep::Wait;
    lastStart_ = now;
    if (level < 1.0f && fading_ && canApplyFade) return NextStep::ApplyFade;
    rendering_ = true;
    return NextStep::StartFrame;
}

}  // namespace wsse
