/*
 * Checks the floating clock from its sizes to its movement. Metrics derived from the render height
 * feed the digit segments, the face layout and the bitmap size, while the time key tells when the
 * picture differs. Motion is separate: it takes canvas and clock sizes and changes position and
 * velocity step by step. Most geometry cases use height 100, whose small numbers can be followed
 * by hand.
 */
#include "engine/overlay/clock_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wsse {
namespace {

TEST(ClockMetrics, FromTheRenderHeight) {
    struct Case { int32_t height; ClockMetrics m; int32_t width, bitmapHeight; };
    // The width is four digits, four spacings, the colon and two margins of 8: 84 + 8 + 7 + 16 =
    // 115 at height 100. The bitmap height is the digit height plus the same margins, 36 + 16 =
    // 52.
    const Case cases[] = {
        {100, {36, 21, 4, 1, 2, 7, 40}, 4 * 21 + 4 * 2 + 7 + 16, 52},  // the 36-pixel minimum
        {1080, {360, 216, 43, 1, 25, 75, 40}, 4 * 216 + 4 * 25 + 75 + 16, 376},
    };
    for (const Case& c : cases) {
        ClockMetrics m = ComputeClockMetrics(c.height);
        EXPECT_EQ(m.digitHeight, c.m.digitHeight) << c.height;
        EXPECT_EQ(m.digitWidth, c.m.digitWidth) << c.height;
        EXPECT_EQ(m.thickness, c.m.thickness) << c.height;
        EXPECT_EQ(m.segmentGap, c.m.segmentGap) << c.height;
        EXPECT_EQ(m.digitSpacing, c.m.digitSpacing) << c.height;
        EXPECT_EQ(m.colonWidth, c.m.colonWidth) << c.height;
        EXPECT_EQ(ClockBitmapWidth(m), c.width) << c.height;
        EXPECT_EQ(ClockBitmapHeight(m), c.bitmapHeight) << c.height;
    }
}

TEST(ClockTimeKey, ChangesWithTheMinuteAndTheColon) {
    // The key is twice the minute of the day, plus 1 while the colon is lit: 12:05 is minute 725,
    // so 1450 or 1451. The colon is lit for the first 500 ms of a second.
    EXPECT_EQ(ClockTimeKey(12, 5, 400), 1451);  // colon lit
    EXPECT_EQ(ClockTimeKey(12, 5, 600), 1450);  // colon only dim
    EXPECT_TRUE(ClockColonLit(499));
    EXPECT_FALSE(ClockColonLit(500));
    EXPECT_EQ(ClockTimeKey(0, 0, 999), 0);
    EXPECT_EQ(ClockTimeKey(23, 59, 0), 2 * 1439 + 1);
}

TEST(ClockTimeKey, DigitsInTwentyFourHourFormWithLeadingZeros) {
    EXPECT_EQ(ClockDigits(0, 7), (std::array<int32_t, 4>{0, 0, 0, 7}));
    EXPECT_EQ(ClockDigits(23, 59), (std::array<int32_t, 4>{2, 3, 5, 9}));
    EXPECT_EQ(ClockDigits(9, 40), (std::array<int32_t, 4>{0, 9, 4, 0}));
}

// Which segments a digit lights, read back from the geometry: a digit drawn with
// its mask has exactly the hexagons of those bits, in bit order.
TEST(ClockDigits, SegmentMasksDrawTheDigits) {
    // A character's position is its bit number and '-' means unlit. In bit order the letters stand
    // for top, upper right, lower right, bottom, lower left, upper left and middle.
    const char* const lit[10] = {"tTBbLl-", "-TB----", "tT-bL-m", "tTBb--m", "-TB--lm",
                                 "t-Bb-lm", "t-BbLlm", "tTB----", "tTBbLlm", "tTBb-lm"};
    for (int digit = 0; digit < 10; ++digit) {
        for (int bit = 0; bit < 7; ++bit)
            EXPECT_EQ((kSegmentMask[digit] >> bit) & 1, lit[digit][bit] != '-') << digit << " bit " << bit;
    }
    ClockMetrics m = ComputeClockMetrics(100);
    std::array<SegmentHexagon, 7> all{}, seven{};
    ASSERT_EQ(DigitSegments(m, 8, 8, kAllSegments, all), 7);
    // Lit segments are packed from the front of the array. Digit 7 uses bits 0 to 2, so its three
    // hexagons land at the same indexes as in the full set.
    ASSERT_EQ(DigitSegments(m, 8, 8, kSegmentMask[7], seven), 3);
    EXPECT_EQ(seven[0], all[0]);
    EXPECT_EQ(seven[1], all[1]);
    EXPECT_EQ(seven[2], all[2]);
}

TEST(ClockDigits, SegmentsAtTheirPlaces) {
    ClockMetrics m = ComputeClockMetrics(100);  // 21 x 36, thickness 4: t 2, l 0, gap 1
    std::array<SegmentHexagon, 7> s{};
    DigitSegments(m, 8, 8, kAllSegments, s);
    // Top: centred at x 8 + 10, y 8 + 0 + 2, half-length 10 - 0 - 2 - 1 = 7.
    SegmentHexagon top = {{{11, 10}, {13, 8}, {23, 8}, {25, 10}, {23, 12}, {13, 12}}};
    EXPECT_EQ(s[0], top);
    // Upper right: x 8 + 21 - 2 = 27, centre (18 + 16 - 0 + 4) / 2 = 19, half-length (18 - 4) / 2 = 7.
    SegmentHexagon upperRight = {{{27, 12}, {29, 14}, {29, 24}, {27, 26}, {25, 24}, {25, 14}}};
    EXPECT_EQ(s[1], upperRight);
    // Lower left: x 8 + 2, from 26 to 40: centre 33, half-length 7.
    SegmentHexagon lowerLeft = {{{10, 26}, {12, 28}, {12, 38}, {10, 40}, {8, 38}, {8, 28}}};
    EXPECT_EQ(s[4], lowerLeft);
    EXPECT_EQ(s[6][0], (ClockPoint{11, 26}));  // the middle bar at y 8 + 18
}

TEST(ClockFace, DigitsColonAndDotsInsideTheBitmap) {
    ClockMetrics m = ComputeClockMetrics(100);
    ClockFaceLayout face = LayOutClockFace(m);
    EXPECT_EQ(face.top, 8);
    // Each digit advances by 21 + 2, so the colon starts at 54 and the third digit at 54 + 7 + 2 =
    // 63.
    EXPECT_EQ(face.digitX, (std::array<int32_t, 4>{8, 31, 63, 86}));
    EXPECT_EQ(face.colonCentreX, 54 + 3);
    EXPECT_EQ(face.digitX[3] + m.digitWidth + 8, ClockBitmapWidth(m));  // margins of 8 on both sides
    // The dots are centred a third and two thirds down the digit, at 12 and 24 of 36, and reach 2
    // pixels to each side of x 57.
    auto dots = ColonDots(m, face);
    EXPECT_EQ(dots[0].left, 55);
    EXPECT_EQ(dots[0].top, 8 + 12 - 2);
    EXPECT_EQ(dots[1].bottom, 8 + 24 + 2);
}

TEST(ClockMotion, StartsCentredAndBouncesOffTheEdges) {
    // The start is half the free space, (1000 - 200) / 2 and (500 - 100) / 2. Bit 0 set sends the
    // clock right, and bit 1 clear sends it up.
    ClockMotion motion = LaunchClock(1000, 500, 200, 100, 0b01);
    EXPECT_DOUBLE_EQ(motion.x, 400);
    EXPECT_DOUBLE_EQ(motion.y, 200);
    EXPECT_GT(motion.vx, 0);
    EXPECT_LT(motion.vy, 0);
    EXPECT_NEAR(std::hypot(motion.vx, motion.vy), 0.03 * 500, 1e-6);

    // One step leads to x 805 and y -8, outside the ranges 0 to 800 and 0 to 400, so both axes
    // reflect at once.
    ClockMotion near{795, 2, 100, -100};
    MoveClock(near, 0.1, 1000, 500, 200, 100);
    EXPECT_DOUBLE_EQ(near.x, 2 * 800 - 805.0);  // past the right end: mirrored back
    EXPECT_DOUBLE_EQ(near.vx, -100);
    EXPECT_DOUBLE_EQ(near.y, 8);  // past the top: mirrored
    EXPECT_DOUBLE_EQ(near.vy, 100);
}

TEST(ClockMotion, StepsAreCappedAtATenthOfASecond) {
    ClockMotion motion{400, 200, 30, 30};
    // Only 0.1 of the 5 seconds counts: 400 + 30 * 0.1 = 403.
    MoveClock(motion, 5.0, 1000, 500, 200, 100);
    EXPECT_DOUBLE_EQ(motion.x, 403);
    EXPECT_DOUBLE_EQ(motion.y, 203);
}

TEST(ClockMotion, NoBounceOnAnAxisNarrowerThanTheClock) {
    ClockMotion motion = LaunchClock(150, 500, 200, 100, 0b00);  // portrait: the clock is wider than the canvas
    EXPECT_DOUBLE_EQ(motion.x, -25);
    for (int i = 0; i < 20; ++i) MoveClock(motion, 0.1, 150, 500, 200, 100);
    EXPECT_LT(motion.vx, 0) << "keeps its direction";
    // Speed follows the canvas height: 0.03 * 500 split evenly over both axes is about 10.6 pixels
    // a second each, so two seconds move x from -25 to about -46.2.
    EXPECT_NEAR(motion.x, -25 - 2 * 500 * 0.0212132034354, 1e-9);
    EXPECT_GE(motion.y, 0);
    EXPECT_LE(motion.y, 400);
}

}  // namespace
}  // namespace wsse
