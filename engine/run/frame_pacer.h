#pragma once
#include <cstdint>

namespace wsse {

// The full-screen loop's decisions, as a function of the time and the content's
// answers: when the animation advances and by how much, when a frame starts or
// a fade re-presents the last one instead, when to repaint, when the usage
// window is over, what happens with a collected frame (repaint, timed
// screenshot, end of a screenshot run). Times are seconds on one clock; the
// loop carries the decisions out.
class FramePacer {
public:
    static constexpr double kMaxStepSeconds = 0.1;          // a stall never makes the zoom jump
    static constexpr double kFrameStartInterval = 1.0 / 30;  // at most 30 frame starts a second
    static constexpr double kRepaintInterval = 1.0 / 120;    // repaints without a new frame
    static constexpr double kUsageWindowSeconds = 1.0;

    // screenshotInterval above 0: a screenshot run, saving a picture at most that often.
    explicit FramePacer(double screenshotInterval = 0) : screenshotInterval_(screenshotInterval) {}

    bool ScreenshotMode() const { return screenshotInterval_ > 0; }
    bool Rendering() const { return rendering_; }
    bool HaveFrame() const { return haveFrame_; }
    double Fps() const { return fps_; }

    // The usage window opens when the loop sets up; the pacing clocks start just before the first pass.
    void OpenUsageWindow(double now);
    void Start(double now);

    // Seconds of animation since the previous pass, at most kMaxStepSeconds.
    double TakeAnimationStep(double now);
    // The settings dialog's time is no animation time.
    void SkipAnimationTime(double now) { lastPass_ = now; }

    // Whether the usage window has lasted a second.
    bool UsageWindowOver(double now) const { return now >= sampleStart_ + kUsageWindowSeconds; }
    // True once per usage window, on the first pass after its second: then the loop
    // samples the usage figures, over the whole window. (Sampling again on every pass
    // until the frame rate restarts the window would measure single passes of about
    // a millisecond, below the resolution of the system's processor times.) While the
    // content is shown a collected frame restarts the window; while it is hidden no
    // frame comes, so the window restarts with the sample and the frame rate is 0.
    bool TakeUsageSample(double now, bool contentShown);

    // At most perSecond frame starts a second, never more than the pacer's own
    // thirty; 0 restores the pacer's own rate.
    void LimitFrameStarts(int32_t perSecond);
    double FrameStartInterval() const { return startInterval_; }

    void FrameStarted() { rendering_ = true; }
    // Given up for the dialog or the exit: no longer in flight, and never collected.
    void FrameAbandoned() { rendering_ = false; }
    // The content was initialised again: no frame of it has been collected yet.
    void ContentInitialised() { haveFrame_ = false; }

    struct Collected {
        bool firstFrame = false;      // the first since the content was initialised
        bool repaint = false;         // invalidate now; the continuous repaint would not cover it
        bool saveScreenshot = false;  // save the canvas (frame alone) as the next numbered picture
    };
    // A frame was collected at level; continuousRedraw is the content's wish.
    Collected FrameCollected(double now, float level, bool continuousRedraw);
    // A screenshot run ends at the first collected frame once the content completed a cycle.
    bool ScreenshotRunComplete(int completedCycles) const { return ScreenshotMode() && completedCycles >= 1; }

    // Whether the animation may advance: not while a fade waits for its frame.
    bool MayAdvance(float level) const { return !(level < 1.0f && rendering_); }
    // After advancing from before to after: true when the last frame is to be shown
    // again at full brightness (a fade-in has just completed over a faded frame).
    bool Advanced(float before, float after, bool canApplyFade);

    // Whether the continuous repaint is due (the picture fully visible and a frame to show).
    bool ContinuousRepaintDue(double now, float level, bool continuousRedraw);

    // With the content hidden a pass only keeps the clock moving: a repaint and
    // a rest of a thirtieth of a second while the clock shows, else a longer rest.
    struct HiddenPass {
        bool repaint;
        int32_t restMilliseconds;
    };
    static HiddenPass HiddenContentPass(bool clockShown) {
        constexpr int32_t kClockRestMilliseconds = static_cast<int32_t>(kFrameStartInterval * 1000);  // 33
        return clockShown ? HiddenPass{true, kClockRestMilliseconds} : HiddenPass{false, 100};
    }

    // The latest time at which the loop must pass again, when no input or
    // finished frame wakes it earlier: the next frame start (none while one is
    // in flight), the next continuous repaint (at the level and wish that
    // ContinuousRepaintDue takes), the end of the usage window (the loop takes
    // its sample decision on every pass). At most kMaxStepSeconds ahead, and
    // never before now.
    double NextPassDue(double now, float level, bool continuousRedraw) const;

    enum class NextStep { Wait, ApplyFade, StartFrame };
    // When no frame is in flight and a thirtieth of a second has passed: during a
    // fade the last frame is re-presented at the current level, else a frame starts.
    NextStep NextFrame(double now, float level, bool canApplyFade);

private:
    void RestartHiddenUsageWindow(double now);

    double screenshotInterval_;
    double sampleStart_ = 0;
    bool sampledThisWindow_ = false;
    double lastPass_ = 0;
    double lastStart_ = 0;
    double lastRepaint_ = 0;
    double lastShot_ = 0;
    double startInterval_ = kFrameStartInterval;
    int32_t frameCount_ = 0;
    double fps_ = 0;
    bool rendering_ = false;
    bool haveFrame_ = false;
    bool fading_ = false;  // a frame was collected below full level; cleared when a fade-in starts from 0
};

}  // namespace wsse
