#include "engine/win32/graphics/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wsse {
namespace {

// Width of the bitmap selected into dc: a memory DC starts with a 1x1 one.
int SelectedBitmapWidth(HDC dc) {
    BITMAP bitmap{};
    return GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bitmap, &bitmap) ? bitmap.bmWidth : 0;
}

bool AllOpaqueBlack(const Canvas& canvas) {
    return std::all_of(canvas.Pixels(), canvas.Pixels() + static_cast<size_t>(canvas.Width()) * canvas.Height(),
                       [](uint32_t p) { return p == 0xFF000000u; });
}

TEST(CanvasTest, FreshCanvasIsOpaqueBlackOnItsOwnDc) {
    Canvas canvas;
    ASSERT_TRUE(canvas.CreateCanvas(40, 30));
    ASSERT_NE(canvas.Pixels(), nullptr);
    EXPECT_EQ(canvas.Width(), 40);
    EXPECT_EQ(canvas.Height(), 30);
    EXPECT_TRUE(AllOpaqueBlack(canvas));
    EXPECT_EQ(SelectedBitmapWidth(canvas.Dc()), 40);

    // GDI draws on the same memory the engine reads.
    SetPixel(canvas.Dc(), 3, 2, RGB(10, 20, 30));
    GdiFlush();
    EXPECT_EQ(canvas.Pixels()[2 * 40 + 3] & 0xFFFFFFu, 0x0A141Eu);
}

// A size no DIB section can have: the engine still gets a DC to draw on (it
// draws nothing visible) and the size it asked for, but no pixels.
TEST(CanvasTest, FailedBitmapLeavesTheDcWithoutPixels) {
    for (const auto& [width, height] : {std::pair{0, 30}, std::pair{40, -1}, std::pair{1 << 30, 1 << 30}}) {
        Canvas canvas;
        ASSERT_TRUE(canvas.CreateCanvas(16, 16));
        EXPECT_FALSE(canvas.CreateCanvas(width, height)) << width << "x" << height;
        EXPECT_NE(canvas.Dc(), nullptr);
        EXPECT_EQ(SelectedBitmapWidth(canvas.Dc()), 1);
        EXPECT_EQ(canvas.Pixels(), nullptr);
        EXPECT_EQ(canvas.Width(), width);
        EXPECT_EQ(canvas.Height(), height);
        EXPECT_EQ(canvas.View().pixels, nullptr);

        // The next size change brings the pixels back.
        ASSERT_TRUE(canvas.CreateCanvas(8, 4));
        EXPECT_TRUE(AllOpaqueBlack(canvas));
        EXPECT_EQ(SelectedBitmapWidth(canvas.Dc()), 8);
    }
}

}  // namespace
}  // namespace wsse
