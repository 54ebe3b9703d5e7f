#include "fractal/win32/frame_composer.h"

#include <gtest/gtest.h>

#include "tests/support/composition_fixtures.h"
#include "tests/support/gdi_test_support.h"

namespace fractal {
namespace {

using namespace testing_support;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint32_t kRed = 0xFFC81E0Au;
constexpr uint32_t kGreen = 0xFF14B43Cu;
constexpr uint32_t kBlue = 0xFF1E28DCu;

RenderParams ViewOfHeight(double viewHeight, float brightness = 1.0f) {
    return CompositionView(kWidth, kHeight, viewHeight, brightness);
}

// A composer, a shown frame and a target DIB standing in for the canvas.
class FrameComposerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shown.Create(kWidth, kHeight));
        ASSERT_TRUE(target.Create(kWidth, kHeight));
        FillSurface(target, 0xFFFFFFFFu);
    }

    void DrawAt(double shownHeight, double viewHeight, float level = 1.0f) {
        ASSERT_TRUE(composer.Draw(target.Dc(), kWidth, kHeight, shown, ViewOfHeight(shownHeight),
                                  ViewOfHeight(viewHeight, level), 1));
    }

    // The background the composer must show at a pixel, from the portable table
    // (the ring phase stays 0: these tests never advance it).
    uint32_t Background(int x, int y) {
        static const RestingBackground background(kWidth, kHeight);
        return background.At(x, y);
    }

    FrameComposer composer;
    wsse::DibSurface shown;
    wsse::DibSurface target;
};

TEST_F(FrameComposerTest, FrameNearTheCurrentDepthIsDrawnUnscaledWithBlackTransparent) {
    FillSurface(shown, kRed);
    // "Interior of the set" on the left, without alpha as the content keeps its shown frame.
    FillSurface(shown, 0x00000000u, 0, 0, 16, kHeight);
    for (double shownHeight : {0.5, 0.75, 1.0, 1.001}) {
        SCOPED_TRACE(shownHeight);
        DrawAt(shownHeight, 1.0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t expected = x < 16 ? Background(x, y) : kRed;
                ASSERT_EQ(ColourOf(PixelAt(target, x, y)), ColourOf(expected)) << x << "," << y;
            }
    }
}

TEST_F(FrameComposerTest, FrameFarBelowTheCurrentViewLeavesOnlyTheBackground) {
    FillSurface(shown, kRed);
    DrawAt(0.49, 1.0);  // a new route started above the old frame's depth
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(ColourOf(PixelAt(target, x, y)), ColourOf(Background(x, y))) << x << "," << y;
    EXPECT_NE(ColourOf(Background(kWidth / 2, kHeight / 2)), 0u);
}

TEST_F(FrameComposerTest, DeeperViewEnlargesTheFrameAroundTheCentre) {
    // Outer ring green, the middle half blue: at twice the depth the middle half fills the target.
    FillSurface(shown, kGreen);
    FillSurface(shown, kBlue, kWidth / 4, kHeight / 4, 3 * kWidth / 4, 3 * kHeight / 4);
    DrawAt(2.0, 1.0);
    // HALFTONE may blend along the seams, so look well inside them.
    for (int y = 3; y < kHeight - 3; ++y)
        for (int x = 3; x < kWidth - 3; ++x) ASSERT_EQ(ColourOf(PixelAt(target, x, y)), ColourOf(kBlue)) << x << "," << y;
}

TEST_F(FrameComposerTest, FadeLevelsDimThePicture) {
    FillSurface(shown, kRed);
    DrawAt(1.0, 1.0, 1.0f);
    EXPECT_EQ(ColourOf(PixelAt(target, 10, 10)), ColourOf(kRed));
    EXPECT_TRUE(composer.ComposedAtFullLevel());

    DrawAt(1.0, 1.0, 0.5f);  // constant alpha 127 over black
    EXPECT_TRUE(ChannelsNear(PixelAt(target, 10, 10), 0x640F05u, 2)) << std::hex << PixelAt(target, 10, 10);

    DrawAt(1.0, 1.0, 0.0f);
    EXPECT_EQ(LitShare(target.Pixels(), kWidth, kHeight), 0.0);
}

TEST_F(FrameComposerTest, FadeOutDimsTheLastFullPictureAndFadeInComposesAnew) {
    FillSurface(shown, kRed);
    DrawAt(1.0, 1.0, 1.0f);
    FillSurface(shown, kGreen);  // a newer frame that must not appear while fading out

    DrawAt(1.0, 1.0, 0.5f);
    EXPECT_TRUE(ChannelsNear(PixelAt(target, 10, 10), 0x640F05u, 2)) << std::hex << PixelAt(target, 10, 10);

    composer.ForgetFullLevelPicture();  // what Update does while fading in
    DrawAt(1.0, 1.0, 0.5f);
    EXPECT_TRUE(ChannelsNear(PixelAt(target, 10, 10), 0x0A5A1Eu, 2)) << std::hex << PixelAt(target, 10, 10);
    EXPECT_FALSE(composer.ComposedAtFullLevel());
}

}  // namespace
}  // namespace fractal
