/*
 * Checks the pieces of an animated backdrop: a map of each pixel's distance from the centre, a
 * colour table indexed by that distance, the paint loop that joins the two, and the phase step and
 * tint that feed the table. The map depends only on the picture size, while the table is rebuilt
 * from a phase and a tint, so moving the rings needs no new map.
 */
#include "fractal/compose/backdrop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace fractal {
namespace {

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

TEST(BackdropTest, DistanceMapGrowsFromTheCentreToAboutThreeThousandAtTheCorners) {
    const int w = 64, h = 48;
    const std::vector<uint16_t> map = BuildDistanceMap(w, h);
    ASSERT_EQ(map.size(), static_cast<size_t>(w * h));
    auto at = [&](int x, int y) { return map[static_cast<size_t>(y) * w + x]; };

    // Half diagonal 40 maps to 3150: the pixel nearest the centre lies 0.707 px off.
    EXPECT_EQ(at(31, 23), 56);
    EXPECT_GT(at(0, 0), 3000);
    EXPECT_LE(at(0, 0), 3150);
    // Row 24 lies half a pixel below the middle. One pixel is worth up to 3150 / 40 = 78.75 units,
    // far more than rounding can hide, so the values must rise strictly.
    for (int x = 32; x + 1 < w; ++x) EXPECT_LT(at(x, 24), at(x + 1, 24)) << x;
    // Pixel centres make the map symmetric about both middle lines.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(at(x, y), at(w - 1 - x, y));
            ASSERT_EQ(at(x, y), at(x, h - 1 - y));
        }
}

TEST(BackdropTest, DistanceMapOfDegenerateSizes) {
    EXPECT_TRUE(BuildDistanceMap(0, 10).empty());
    ASSERT_EQ(BuildDistanceMap(1, 1).size(), 1u);
    // The only pixel's centre is the picture's centre, so both its distance and the half
    // diagonal's share of it give 0.
    EXPECT_EQ(BuildDistanceMap(1, 1)[0], 0);
}

TEST(BackdropTest, ColoursAreOpaqueAndFollowTheTint) {
    BackdropColors colors;
    BuildBackdropColors(0.0f, Rgb{1.0f, 0.5f, 0.0f}, colors);
    for (int i = 0; i < kBackdropColorCount; ++i) {
        ASSERT_EQ(colors[i] >> 24, 0xFFu) << i;
        ASSERT_EQ(Channel(colors[i], 0), 0u) << i;
        // Green has half of red's tint, and the tolerance of 1 covers each channel becoming a
        // whole number separately.
        ASSERT_NEAR(Channel(colors[i], 8), Channel(colors[i], 16) / 2.0, 1.0) << i;
    }
    // A glow: bright in the middle, dark at the rim.
    EXPECT_GE(Channel(colors[0], 16), 230u);
    EXPECT_LE(Channel(colors[kBackdropColorCount - 1], 16), 40u);

    // A black tint leaves only the alpha byte, whatever the phase.
    BuildBackdropColors(1.0f, Rgb{0, 0, 0}, colors);
    for (uint32_t c : colors) ASSERT_EQ(c, 0xFF000000u);
}

TEST(BackdropTest, RingsMoveWithThePhaseAndRepeatAfterAFullTurn) {
    const Rgb white{1, 1, 1};
    BackdropColors start, moved, turned;
    BuildBackdropColors(0.0f, white, start);
    BuildBackdropColors(1.0f, white, moved);
    BuildBackdropColors(static_cast<float>(2 * std::numbers::pi), white, turned);
    EXPECT_NE(start, moved);
    // The float nearest to a full turn is not exact, so a channel may differ by one level.
    for (int i = 0; i < kBackdropColorCount; ++i) ASSERT_NEAR(Channel(turned[i], 16), Channel(start[i], 16), 1.0);
}

TEST(BackdropTest, PaintLooksUpEveryPixel) {
    BackdropColors colors{};
    colors[0] = 0xFF010203u;
    colors[4095] = 0xFF0A0B0Cu;
    // Map values are direct indices into the table: 4095 must fetch colors[4095], and the zeroed
    // entries between would expose a wrong lookup.
    const std::vector<uint16_t> map{0, 4095, 0};
    uint32_t pixels[3] = {};
    PaintBackdrop(map, colors, pixels);
    EXPECT_EQ(pixels[0], 0xFF010203u);
    EXPECT_EQ(pixels[1], 0xFF0A0B0Cu);
    EXPECT_EQ(pixels[2], 0xFF010203u);
}

TEST(BackdropTest, RipplesFollowTheZoomSpeed) {
    EXPECT_NEAR(RippleStep(8, 1.0), 1.687, 0.001);  // -60 ln(0.992) * 3.5 rad/s
    EXPECT_NEAR(RippleStep(8, 0.5), RippleStep(8, 1.0) / 2, 1e-6);
    EXPECT_GT(RippleStep(10, 1.0), RippleStep(1, 1.0));
    EXPECT_EQ(RippleStep(8, 0.0), 0.0f);
}

TEST(BackdropTest, TintIsTheComplementOfTheRoutesPaletteColour) {
    const Rgb palette = PaletteColor(0.3f, 2);
    const Rgb tint = BackdropTint(0.3f, 2);
    EXPECT_FLOAT_EQ(tint.red + palette.red, 1.0f);
    EXPECT_FLOAT_EQ(tint.green + palette.green, 1.0f);
    EXPECT_FLOAT_EQ(tint.blue + palette.blue, 1.0f);
}

}  // namespace
}  // namespace fractal
