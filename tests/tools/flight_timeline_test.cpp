/*
 * Steps flights of one route through FlightTimeline without rendering anything and checks what
 * each frame carries. Frames collects the successive states of a fresh timeline, so two calls with
 * equal setups can be compared index by index. The tests cover repeatability by seed, the fade-in
 * and the handover to the second route.
 */
#include "tools/render/flight_timeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace render_tool {
namespace {

FlightSetup FlightOf(uint32_t seed) {
    FlightSetup setup;
    setup.route = 28;
    setup.seed = seed;
    setup.fps = 30;
    setup.width = 64;
    setup.height = 36;
    return setup;
}

// Current is read before Step, so frames[0] is the state before any step and frames[i] the state
// after i of them.
std::vector<FlightFrame> Frames(const FlightSetup& setup, int count) {
    FlightTimeline timeline(setup);
    std::vector<FlightFrame> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(timeline.Current());
        timeline.Step();
    }
    return frames;
}

// Values are compared exactly, since a repeated seed has to give the same bits. Colour style and
// hue are left out because the overrides are meant to change them.
bool SameView(const FlightFrame& a, const FlightFrame& b) {
    return a.view.centerX == b.view.centerX && a.view.centerY == b.view.centerY &&
           a.view.viewHeight == b.view.viewHeight && a.view.colorPhase == b.view.colorPhase &&
           a.view.brightness == b.view.brightness;
}

TEST(FlightTimelineTest, ASeedGivesTheSameFlightAndOverridesChangeOnlyTheColours) {
    const std::vector<FlightFrame> first = Frames(FlightOf(7), 120);
    const std::vector<FlightFrame> again = Frames(FlightOf(7), 120);
    FlightSetup fixed = FlightOf(7);
    fixed.colorStyle = 4;
    fixed.hueIndex = 5;
    const std::vector<FlightFrame> recoloured = Frames(fixed, 120);
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_TRUE(SameView(first[i], again[i])) << i;
        ASSERT_TRUE(SameView(first[i], recoloured[i])) << i;
        EXPECT_EQ(recoloured[i].view.colorStyle, 4);
        EXPECT_EQ(recoloured[i].view.hueIndex, 5u);
        EXPECT_EQ(first[i].view.routeIndex, 28);
    }
    // The flight moves: it zooms in after the fade-in.
    EXPECT_LT(first.back().view.viewHeight, first.front().view.viewHeight);
    // Another seed draws another phase and zoom spread.
    EXPECT_FALSE(SameView(first[100], Frames(FlightOf(8), 101)[100]));
}

TEST(FlightTimelineTest, FramesCarryWhatTheContentTellsItsComposer) {
    // A frame at 30 fps is two ticks. At 0.015 a tick full brightness takes 67 ticks, reached by
    // frame 34, so frame 59 is well past the fade-in.
    const std::vector<FlightFrame> frames = Frames(FlightOf(7), 60);
    EXPECT_EQ(frames[0].elapsedSeconds, 0.0);
    EXPECT_EQ(frames[0].view.brightness, 0.0f);
    EXPECT_DOUBLE_EQ(frames[1].elapsedSeconds, 1.0 / 30);
    EXPECT_TRUE(frames[1].forgetFullLevelPicture);  // fading in, every Draw composes anew
    EXPECT_FLOAT_EQ(frames[1].view.brightness, 0.03f);  // two ticks of 0.015
    EXPECT_FALSE(frames[59].forgetFullLevelPicture);
    EXPECT_EQ(frames[59].view.brightness, 1.0f);
    EXPECT_FLOAT_EQ(frames[0].view.aspectRatio, 64.0f / 36.0f);
}

TEST(FlightTimelineTest, TheFirstRouteLastsUntilItHasFadedOut) {
    const FlightSetup setup = FlightOf(7);
    const int64_t count = FramesOfFirstRoute(setup);
    // One frame more than the count, so that frames[count] exists and shows the first frame of the
    // second route.
    const std::vector<FlightFrame> frames = Frames(setup, static_cast<int>(count) + 1);
    EXPECT_TRUE(frames[count - 1].fadingOut);
    EXPECT_GT(frames[count - 1].view.brightness, 0.0f);
    EXPECT_EQ(frames[count - 1].routesStarted, 1);
    EXPECT_EQ(frames[count].routesStarted, 2);  // the next route, back at the start
    EXPECT_EQ(frames[count].view.viewHeight, 3.0);
}

}  // namespace
}  // namespace render_tool
