#include "engine/run/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wsse {
namespace {

using NextStep = FramePacer::NextStep;

TEST(FramePacer, AnimationStepsAreCappedAndDialogTimeIsSkipped) {
    FramePacer pacer;
    pacer.Start(10.0);
    EXPECT_DOUBLE_EQ(pacer.TakeAnimationStep(10.016), 0.016);
    EXPECT_DOUBLE_EQ(pacer.TakeAnimationStep(12.0), FramePacer::kMaxStepSeconds) << "a stall never makes the zoom jump";
    pacer.SkipAnimationTime(30.0);  // a dialog was open from 12 to 30
    EXPECT_NEAR(pacer.TakeAnimationStep(30.01), 0.01, 1e-9);
}

TEST(FramePacer, FramesStartAtMostThirtyTimesASecondAndNeverOverlap) {
    FramePacer pacer;
    pacer.Start(0.0);
    struct Step { double now; bool rendering; NextStep expected; };
    const Step steps[] = {
        {0.020, false, NextStep::Wait},        // under a thirtieth since the start
        {0.034, false, NextStep::StartFrame},
        {0.080, true, NextStep::Wait},         // the frame is still in flight
        {0.081, false, NextStep::StartFrame},  // collected: a thirtieth has passed since the last start
        {0.100, false, NextStep::Wait},
    };
    for (const Step& step : steps) {
        if (!step.rendering && pacer.Rendering()) pacer.FrameCollected(step.now, 1.0f, true);
        EXPECT_EQ(pacer.NextFrame(step.now, 1.0f, true), step.expected) << step.now;
    }
}

// Battery saver asks for fifteen starts a second; a limit never raises the
// rate above the pacer's own, and 0 gives the own rate back.
TEST(FramePacer, LimitedFrameStartsWaitTheLongerInterval) {
    struct Case { int32_t perSecond; double interval; };
    const Case cases[] = {{15, 1.0 / 15}, {0, FramePacer::kFrameStartInterval}, {60, FramePacer::kFrameStartInterval}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perSecond);
        FramePacer pacer;
        pacer.LimitFrameStarts(c.perSecond);
        EXPECT_DOUBLE_EQ(pacer.FrameStartInterval(), c.interval);
        pacer.Start(0.0);
        EXPECT_EQ(pacer.NextFrame(c.interval - 0.001, 1.0f, true), NextStep::Wait);
        EXPECT_NEAR(pacer.NextPassDue(c.interval - 0.001, 1.0f, false), c.interval, 1e-9) << "the loop sleeps until then";
        EXPECT_EQ(pacer.NextFrame(c.interval, 1.0f, true), NextStep::StartFrame);
    }
}

TEST(FramePacer, FadesRepresentTheLastFrameInsteadOfRendering) {
    FramePacer pacer;
    pacer.Start(0.0);
    pacer.FrameStarted();
    EXPECT_FALSE(pacer.MayAdvance(0.5f)) << "a fade waits for its frame";
    EXPECT_TRUE(pacer.MayAdvance(1.0f));
    pacer.FrameCollected(0.05, 0.5f, true);  // collected below full level: fading
    EXPECT_TRUE(pacer.MayAdvance(0.5f));
    EXPECT_EQ(pacer.NextFrame(0.1, 0.4f, true), NextStep::ApplyFade);
    EXPECT_EQ(pacer.NextFrame(0.2, 0.3f, false), NextStep::StartFrame) << "a content that cannot re-present renders";
    pacer.FrameCollected(0.25, 0.3f, true);

    EXPECT_FALSE(pacer.Advanced(0.3f, 0.6f, true));
    EXPECT_TRUE(pacer.Advanced(0.9f, 1.0f, true)) << "fade-in complete: the faded frame at full brightness";
    EXPECT_FALSE(pacer.Advanced(1.0f, 1.0f, true)) << "already at full level";

    // A new fade-in from black forgets the faded frame: the next frame is rendered.
    EXPECT_FALSE(pacer.Advanced(0.0f, 0.1f, true));
    EXPECT_EQ(pacer.NextFrame(0.4, 0.1f, true), NextStep::StartFrame);
    pacer.FrameCollected(0.45, 1.0f, true);
    EXPECT_FALSE(pacer.Advanced(0.9f, 1.0f, true));
}

TEST(FramePacer, CollectedFramesRepaintUnlessTheContinuousRepaintCoversThem) {
    struct Case { bool haveFrameBefore; float level; bool continuous; bool repaint; };
    const Case cases[] = {
        {false, 1.0f, true, true},  // the first frame of the content
        {true, 1.0f, true, false},
        {true, 0.5f, true, true},   // during a fade there is no continuous repaint
        {true, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.Start(0.0);
        if (c.haveFrameBefore) pacer.FrameCollected(0.01, 1.0f, true);
        FramePacer::Collected collected = pacer.FrameCollected(0.05, c.level, c.continuous);
        EXPECT_EQ(collected.repaint, c.repaint) << c.haveFrameBefore << " " << c.level << " " << c.continuous;
        EXPECT_EQ(collected.firstFrame, !c.haveFrameBefore);
    }
}

TEST(FramePacer, ContinuousRepaintAtMostEveryHundredTwentiethWhileFullyVisible) {
    FramePacer pacer;
    pacer.Start(0.0);
    EXPECT_FALSE(pacer.ContinuousRepaintDue(0.5, 1.0f, true)) << "no frame yet";
    pacer.FrameCollected(0.5, 1.0f, true);
    EXPECT_TRUE(pacer.ContinuousRepaintDue(0.5, 1.0f, true));
    EXPECT_FALSE(pacer.ContinuousRepaintDue(0.505, 1.0f, true));
    EXPECT_TRUE(pacer.ContinuousRepaintDue(0.509, 1.0f, true));
    EXPECT_FALSE(pacer.ContinuousRepaintDue(0.6, 0.9f, true)) << "fading";
    EXPECT_FALSE(pacer.ContinuousRepaintDue(0.7, 1.0f, false)) << "not wanted";
    pacer.ContentInitialised();
    EXPECT_FALSE(pacer.ContinuousRepaintDue(0.8, 1.0f, true)) << "no frame of the new content yet";
}

// A loop that sleeps until NextPassDue (or until its frame is done) misses
// nothing that a loop passing every millisecond does, through a fade too: its
// frames start right when due, a thirtieth of a second apart or as soon as the
// last is done, it
// samples the usage as often, and it repaints at least as often.
struct LoopRecord {
    std::vector<double> starts, repaints, samples;
    int32_t passes = 0;
};

LoopRecord SimulateLoop(double renderSeconds, bool sleepUntilDue) {
    FramePacer pacer;
    LoopRecord record;
    pacer.OpenUsageWindow(0.0);
    pacer.Start(0.0);
    double frameDone = 0;
    for (double now = 0.0; now < 3.0;) {
        ++record.passes;
        const float level = now >= 1.0 && now < 1.5 ? 0.5f : 1.0f;  // a fade in between
        if (pacer.TakeUsageSample(now, true)) record.samples.push_back(now);
        if (pacer.Rendering() && now >= frameDone) pacer.FrameCollected(now, level, true);
        if (pacer.ContinuousRepaintDue(now, level, true)) record.repaints.push_back(now);
        if (pacer.NextFrame(now, level, true) != NextStep::Wait) {
            record.starts.push_back(now);
            frameDone = now + renderSeconds;
        }
        double next = now + 0.001;
        if (sleepUntilDue) {
            next = pacer.NextPassDue(now, level, true);
            if (pacer.Rendering()) next = std::min(next, frameDone);  // the finished frame wakes the loop
            EXPECT_GE(next, now);
            if (next == now) next = now + 1e-6;
        }
        now = next;
    }
    return record;
}

TEST(FramePacer, SleepingUntilDueMissesNothing) {
    for (double renderSeconds : {0.004, 0.05, 0.4}) {
        SCOPED_TRACE(renderSeconds);
        const LoopRecord polled = SimulateLoop(renderSeconds, false);
        const LoopRecord sleeping = SimulateLoop(renderSeconds, true);
        EXPECT_GE(sleeping.starts.size(), polled.starts.size());
        // Frames (and, in the fade, re-presented frames) a thirtieth apart, or as soon as the last is done.
        const double longest = std::max(renderSeconds, FramePacer::kFrameStartInterval);
        for (size_t i = 1; i < sleeping.starts.size(); ++i) {
            const double gap = sleeping.starts[i] - sleeping.starts[i - 1];
            EXPECT_GE(gap, FramePacer::kFrameStartInterval - 1e-9) << "step " << i;
            EXPECT_LE(gap, longest + 1e-6) << "step " << i;
        }
        EXPECT_EQ(sleeping.samples.size(), polled.samples.size());
        EXPECT_GE(sleeping.repaints.size(), polled.repaints.size());
        EXPECT_LT(sleeping.passes * 4, polled.passes) << "it sleeps most of the time";
    }
}

TEST(FramePacer, NextPassDueIsNeverPastAndNeverFar) {
    FramePacer pacer;
    pacer.OpenUsageWindow(0.0);
    pacer.Start(0.0);
    EXPECT_DOUBLE_EQ(pacer.NextPassDue(0.0, 1.0f, true), FramePacer::kFrameStartInterval) << "the first frame start";
    EXPECT_DOUBLE_EQ(pacer.NextPassDue(0.5, 1.0f, true), 0.5) << "overdue: at once";
    pacer.FrameStarted();
    EXPECT_DOUBLE_EQ(pacer.NextPassDue(0.01, 1.0f, true), 0.01 + FramePacer::kMaxStepSeconds) << "nothing due while rendering";
    pacer.FrameCollected(0.02, 0.5f, true);
    pacer.FrameStarted();
    EXPECT_TRUE(pacer.TakeUsageSample(1.0, true));
    EXPECT_DOUBLE_EQ(pacer.NextPassDue(1.0, 0.5f, true), 1.0 + FramePacer::kMaxStepSeconds)
        << "fading, with the frame started and the window sampled: no repaint falls due";
}

// With the content hidden only the clock moves: it is repainted about as often
// as frames would start; without it nothing is repainted and the loop rests longer.
TEST(FramePacer, HiddenContentRepaintsOnlyForTheClock) {
    const FramePacer::HiddenPass withClock = FramePacer::HiddenContentPass(true);
    EXPECT_TRUE(withClock.repaint);
    EXPECT_NEAR(withClock.restMilliseconds / 1000.0, FramePacer::kFrameStartInterval, 0.001);
    const FramePacer::HiddenPass withoutClock = FramePacer::HiddenContentPass(false);
    EXPECT_FALSE(withoutClock.repaint);
    EXPECT_GT(withoutClock.restMilliseconds, withClock.restMilliseconds);
}

TEST(FramePacer, FrameRateOverTheUsageWindow) {
    FramePacer pacer;
    pacer.OpenUsageWindow(0.0);
    pacer.Start(0.0);
    double now = 0;
    for (int frame = 0; frame < 25; ++frame) {
        now += 0.04;
        EXPECT_EQ(pacer.UsageWindowOver(now), now >= 1.0);
        pacer.FrameCollected(now, 1.0f, true);
    }
    EXPECT_NEAR(pacer.Fps(), 25.0, 1e-9);
    EXPECT_FALSE(pacer.UsageWindowOver(now + 0.5)) << "the window restarted with the frame rate";

    EXPECT_TRUE(pacer.TakeUsageSample(now + 2.0, false));  // the content was hidden
    EXPECT_EQ(pacer.Fps(), 0.0);
    EXPECT_FALSE(pacer.UsageWindowOver(now + 2.5));
}

// Passes every millisecond, a slow frame every 300 ms: one usage sample per
// window, taken after its second and spanning it, not one per pass until the frame comes.
TEST(FramePacer, OneUsageSamplePerWindow) {
    FramePacer pacer;
    pacer.OpenUsageWindow(0.0);
    pacer.Start(0.0);
    int samples = 0;
    double lastSample = 0;
    for (int pass = 1; pass <= 3000; ++pass) {
        double now = pass * 0.001;
        if (pacer.TakeUsageSample(now, true)) {
            EXPECT_GE(now - lastSample, 0.9) << "a sample spans most of a window";
            lastSample = now;
            ++samples;
        }
        if (pass % 300 == 0) pacer.FrameCollected(now, 1.0f, true);
    }
    EXPECT_EQ(samples, 2);  // windows restarted by the frames at 1.2 s and 2.4 s
}

// Hidden content collects no frames: the figures are sampled once a second all
// the same, also when the window in progress was sampled while the content was
// still shown (F1 came between that sample and the next frame, and the dialog hid it).
TEST(FramePacer, HiddenContentSamplesOnceASecond) {
    struct Case {
        const char* name;
        bool sampledBeforeHiding;
    };
    for (const Case& c : {Case{"hidden from a fresh window", false}, Case{"hidden after a sample", true}}) {
        FramePacer pacer;
        pacer.OpenUsageWindow(0.0);
        pacer.Start(0.0);
        if (c.sampledBeforeHiding) {
            ASSERT_TRUE(pacer.TakeUsageSample(1.0, true));
            EXPECT_FALSE(pacer.TakeUsageSample(1.2, true)) << "one sample per window while shown";
        }
        std::vector<double> samples;
        for (int pass = 1; pass <= 50; ++pass) {  // 5 s of hidden passes, 100 ms apart
            double now = 1.2 + pass * 0.1;
            if (pacer.TakeUsageSample(now, false)) samples.push_back(now);
        }
        ASSERT_GE(samples.size(), 4u) << c.name;
        for (size_t i = 1; i < samples.size(); ++i) EXPECT_NEAR(samples[i] - samples[i - 1], 1.0, 0.11) << c.name;
        EXPECT_EQ(pacer.Fps(), 0.0) << c.name;
    }
}

// Interval 1 s, frames every 40 ms: about one picture a second, only at full level.
TEST(FramePacer, TimedScreenshotsOncePerIntervalWhileFullyVisible) {
    FramePacer pacer(1.0);
    pacer.Start(0.0);
    int saved = 0;
    for (int frame = 1; frame <= 150; ++frame) {  // six seconds
        double now = frame * 0.04;
        float level = now < 2.0 ? 0.5f : 1.0f;
        if (pacer.FrameCollected(now, level, true).saveScreenshot) {
            ++saved;
            EXPECT_GE(now, 2.0) << "no picture during the fade";
        }
    }
    EXPECT_EQ(saved, 5);  // at about 2, 3, 4, 5 and 6 s
    EXPECT_FALSE(pacer.ScreenshotRunComplete(0));
    EXPECT_TRUE(pacer.ScreenshotRunComplete(1));
    EXPECT_FALSE(FramePacer().ScreenshotRunComplete(5)) << "only a screenshot run ends by itself";
    EXPECT_FALSE(FramePacer().FrameCollected(3.0, 1.0f, true).saveScreenshot);
}

}  // namespace
}  // namespace wsse
