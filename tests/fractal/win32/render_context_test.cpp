/*
 * Checks that resizing a RenderContext gives an opaque black canvas and a new strategy with no
 * frame running, and that drawing copies the canvas exactly at its own size and scales it at
 * another. The canvas is written by hand in the second test, so no rendering takes part there.
 */
#include "fractal/win32/render_context.h"

#include <gtest/gtest.h>

#include "tests/support/gdi_test_support.h"

namespace fractal {
namespace {

using namespace testing_support;

TEST(RenderContextTest, SetSizeMakesABlackCanvasAndReplacesTheStrategy) {
    RenderContext context;
    context.SetSize(40, 30);
    ASSERT_NE(context.canvas.Pixels(), nullptr);
    EXPECT_EQ(context.canvas.Width(), 40);
    EXPECT_EQ(context.canvas.Height(), 30);
    for (int i = 0; i < 40 * 30; ++i) ASSERT_EQ(context.canvas.Pixels()[i], 0xFF000000u);
    // Kept only as an address to compare after the next SetSize; it is not dereferenced again.
    const RenderStrategy* first = context.strategy.get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(context.IsRendering());

    // A frame in flight on the old strategy is abandoned: its workers are joined.
    context.StartFrame(RenderParams{});
    context.SetSize(20, 10);
    EXPECT_NE(context.strategy.get(), first);
    EXPECT_EQ(context.width, 20);
    EXPECT_EQ(context.canvas.Height(), 10);
    EXPECT_FALSE(context.IsRendering());
}

TEST(RenderContextTest, DrawCopiesAtTheSameSizeAndStretchesOtherwise) {
    RenderContext context;
    context.SetSize(8, 6);
    // Each pixel gets its own colour, so a shifted or flipped copy shows: x=2, y=3 gives
    // 0xFF3C7807. The largest values, 210 and 200, still fit in a byte.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) context.canvas.Pixels()[y * 8 + x] = 0xFF000000u | (x * 30) << 16 | (y * 40) << 8 | 7;

    wsse::DibSurface same;
    ASSERT_TRUE(same.Create(8, 6));
    context.Draw(same.Dc(), 8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(ColourOf(PixelAt(same, x, y)), ColourOf(context.canvas.Pixels()[y * 8 + x]));

    // A uniform canvas stretched to twice the size stays uniform, whatever HALFTONE does at the seams.
    for (int i = 0; i < 48; ++i) context.canvas.Pixels()[i] = 0xFF336699u;
    wsse::DibSurface larger;
    ASSERT_TRUE(larger.Create(16, 12));
    context.Draw(larger.Dc(), 16, 12);
    // The outermost ring of pixels is left out.
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 15; ++x) ASSERT_TRUE(ChannelsNear(PixelAt(larger, x, y), 0x336699u, 2)) << x << "," << y;
}

}  // namespace
}  // namespace fractal
