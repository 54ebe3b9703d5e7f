/*
 * Runs a flight on a tiny picture and checks what it draws and when its view moves. Update
 * advances fades and flight, while a frame goes through start, wait and finish before Draw can
 * show it. The tests separate these two paths: drawing before any frame, updating without a
 * completed frame, and updating past the hold time.
 */
#include "fractal/content/flight_content.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace fractal {
namespace {

constexpr int32_t kWidth = 32;
constexpr int32_t kHeight = 18;

// A fixed route, seed and single thread keep the runs repeatable.
FlightContentSetup SmallFlight() {
    FlightContentSetup setup;
    setup.forcedRoute = 28;
    setup.seed = 7;
    setup.threads = 1;
    return setup;
}

void RenderOneFrame(FlightContent& content, double now) {
    content.StartFrame(now);
    while (!content.IsFrameReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    content.FinishFrame(now);
}

TEST(FlightContent, BlackUntilTheFirstFrameThenThePicture) {
    FlightContent content(kWidth, kHeight, SmallFlight());
    // The filler differs from black, so a Draw that left pixels untouched would fail.
    std::vector<uint32_t> pixels(kWidth * kHeight, 0x12345678u);
    const wsse::PixelView target{pixels.data(), kWidth, kHeight};
    content.Draw(target);
    for (uint32_t pixel : pixels) ASSERT_EQ(pixel, 0xFF000000u);

    while (content.GetFadeLevel() < 1) content.Update(0.05);
    RenderOneFrame(content, 0);
    content.Draw(target);
    size_t lit = 0;
    // The mask drops the top byte, which is set even in black. Of 32 * 18 = 576 pixels, more than
    // 288 must have some colour.
    for (uint32_t pixel : pixels) lit += (pixel & 0x00FFFFFFu) != 0;
    EXPECT_GT(lit, pixels.size() / 2);
}

TEST(FlightContent, SteppingByFramesMovesOneStepPerCompletedFrame) {
    FlightContentSetup setup = SmallFlight();
    setup.frameStepRate = 30;
    FlightContent content(kWidth, kHeight, setup);
    while (content.GetFadeLevel() < 1) content.Update(0);  // fades step on every Update
    const double height = content.View().viewHeight;
    content.Update(1.0);  // no frame completed: the clock does not move the flight
    EXPECT_EQ(content.View().viewHeight, height);

    RenderOneFrame(content, 0);
    content.Update(1.0);
    const double stepped = content.View().viewHeight;
    EXPECT_LT(stepped, height);
    // The one completed frame was used up by the previous Update, so another second changes
    // nothing.
    content.Update(1.0);
    EXPECT_EQ(content.View().viewHeight, stepped);
}

TEST(FlightContent, AHeldFlightStandsStill) {
    FlightContentSetup setup = SmallFlight();
    setup.holdAfterSeconds = 2;
    FlightContent content(kWidth, kHeight, setup);
    // 30 updates of 0.1 s make about 3 s, well past the hold at 2 s.
    for (int i = 0; i < 30; ++i) content.Update(0.1);
    const RenderParams held = content.View();
    content.Update(0.1);
    EXPECT_EQ(content.View().viewHeight, held.viewHeight);
    EXPECT_EQ(content.View().colorPhase, held.colorPhase);
}

}  // namespace
}  // namespace fractal
