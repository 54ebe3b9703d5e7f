#include "fractal/compose/pixel_compose.h"

#include <gtest/gtest.h>

#include <vector>

#include "fractal/compose/pixel_composer.h"
#include "tests/support/composition_fixtures.h"

namespace fractal {
namespace {

constexpr int32_t kWidth = 16;
constexpr int32_t kHeight = 8;
constexpr uint32_t kRed = 0xFFC81E0Au;
constexpr uint32_t kGreen = 0xFF14B43Cu;
constexpr uint32_t kBlue = 0xFF1E28DCu;
constexpr uint32_t kGrey = 0xFF808080u;

// A picture with its pixels, filled with one colour.
struct Picture {
    Picture(int32_t width, int32_t height, uint32_t colour)
        : pixels(static_cast<size_t>(width) * height, colour), view{pixels.data(), width, height} {}
    uint32_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * view.width + x]; }
    void Fill(uint32_t colour, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) At(x, y) = colour;
    }
    std::vector<uint32_t> pixels;
    wsse::PixelView view;
};

RenderParams ViewOfHeight(double viewHeight, float brightness = 1.0f, float colorPhase = 0.3f) {
    return testing_support::CompositionView(kWidth, kHeight, viewHeight, brightness, colorPhase);
}

TEST(PixelComposeTest, UnscaledCopySkipsBlackWhateverItsAlpha) {
    Picture shown(kWidth, kHeight, kRed);
    shown.At(1, 1) = 0x00000000u;
    shown.At(2, 1) = 0xFF000000u;
    shown.At(3, 1) = 0x00C81E0Au;  // a colour without alpha is still drawn, opaque
    Picture target(kWidth, kHeight, kGrey);
    DrawColourKeyed(shown.view, target.view, {ShownFrameFit::Unscaled, 0, 0, kWidth, kHeight});
    EXPECT_EQ(target.At(1, 1), kGrey);
    EXPECT_EQ(target.At(2, 1), kGrey);
    EXPECT_EQ(target.At(3, 1), kRed);
    EXPECT_EQ(target.At(0, 0), kRed);

    Picture untouched(kWidth, kHeight, kGrey);
    DrawColourKeyed(shown.view, untouched.view, {ShownFrameFit::Hidden, 0, 0, kWidth, kHeight});
    EXPECT_EQ(untouched.pixels, std::vector<uint32_t>(kWidth * kHeight, kGrey));
}

TEST(PixelComposeTest, StretchTakesTheNearestSampleAndClipsToTheTarget) {
    // Twice the depth: the middle half of the frame fills the target, each source pixel twice over.
    Picture shown(kWidth, kHeight, kGreen);
    shown.Fill(kBlue, kWidth / 4, kHeight / 4, 3 * kWidth / 4, 3 * kHeight / 4);
    shown.At(kWidth / 4, kHeight / 4) = kRed;
    Picture target(kWidth, kHeight, kGrey);
    const ShownFramePlacement placement = PlaceShownFrame(ViewOfHeight(2.0), ViewOfHeight(1.0), kWidth, kHeight);
    ASSERT_EQ(placement.fit, ShownFrameFit::Stretched);
    DrawColourKeyed(shown.view, target.view, placement);
    Picture expected(kWidth, kHeight, kBlue);
    expected.Fill(kRed, 0, 0, 2, 2);
    EXPECT_EQ(target.pixels, expected.pixels);

    // Shifted half out of the target: the right half shows the frame's left half.
    Picture shifted(kWidth, kHeight, kGrey);
    DrawColourKeyed(shown.view, shifted.view, {ShownFrameFit::Unscaled, kWidth / 2, 0, kWidth, kHeight});
    EXPECT_EQ(shifted.At(kWidth / 2 - 1, 4), kGrey);
    EXPECT_EQ(shifted.At(kWidth / 2, 4), kGreen);
    EXPECT_EQ(shifted.At(kWidth - 1, 4), kBlue);
}

TEST(PixelComposeTest, BlendOverBlackRoundsEachChannel) {
    struct Case {
        uint32_t colour;
        uint8_t alpha;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xFFC81E0Au, 127, 0xFF640F05u},  // 200*127/255 = 99.6 -> 100
        {0x00C81E0Au, 255, 0xFFC81E0Au},  // full alpha copies, opaque
        {0xFFFFFFFFu, 0, 0xFF000000u},
        {0xFF010101u, 128, 0xFF010101u},  // 0.502 rounds up
        {0xFF010101u, 127, 0xFF000000u},  // 0.498 rounds down
    };
    for (const Case& c : cases) {
        Picture source(2, 1, c.colour);
        Picture target(2, 1, kGrey);
        BlendOverBlack(source.view, target.view, c.alpha);
        EXPECT_EQ(target.At(1, 0), c.expected) << std::hex << c.colour << " alpha " << std::dec << int{c.alpha};
    }
}

class PixelComposerTest : public ::testing::Test {
protected:
    void Draw(double shownHeight, double viewHeight, float level, int32_t routesStarted = 1, float phase = 0.3f) {
        composer.Draw(target.view, shown.view, ViewOfHeight(shownHeight), ViewOfHeight(viewHeight, level, phase),
                      routesStarted);
    }

    // The background at a pixel for the tint of phase 0.3, hue 2 and the rings at rest.
    static uint32_t Background(int32_t x, int32_t y) {
        static const testing_support::RestingBackground background(kWidth, kHeight);
        return background.At(x, y);
    }

    PixelComposer composer;
    Picture shown{kWidth, kHeight, kRed};
    Picture target{kWidth, kHeight, 0xFFFFFFFFu};
};

TEST_F(PixelComposerTest, InteriorShowsTheRouteBackgroundAndFarFramesAreHidden) {
    shown.Fill(0x00000000u, 0, 0, 4, kHeight);
    // A later view of the same route has another phase; the tint stays the route's.
    for (float phase : {0.3f, 0.9f}) {
        Draw(1.0, 1.0, 1.0f, 1, phase);
        EXPECT_EQ(target.At(1, 3), Background(1, 3));
        EXPECT_EQ(target.At(5, 3), kRed);
    }
    Draw(0.49, 1.0, 1.0f);  // a new route began above the frame's depth
    EXPECT_EQ(target.At(5, 3), Background(5, 3));
    Draw(1.0, 1.0, 1.0f, 2, 0.9f);  // the next route has its own tint
    EXPECT_NE(target.At(1, 3), Background(1, 3));
}

TEST_F(PixelComposerTest, FadeOutDimsTheLastFullPictureAndFadeInComposesAnew) {
    Draw(1.0, 1.0, 1.0f);
    EXPECT_TRUE(composer.ComposedAtFullLevel());
    shown.Fill(kGreen, 0, 0, kWidth, kHeight);  // a newer frame that must not appear while fading out

    Draw(1.0, 1.0, 0.5f);
    EXPECT_EQ(target.At(8, 4), 0xFF640F05u);

    composer.ForgetFullLevelPicture();  // what the content does while fading in
    Draw(1.0, 1.0, 0.5f);
    EXPECT_EQ(target.At(8, 4), 0xFF0A5A1Eu);
    EXPECT_FALSE(composer.ComposedAtFullLevel());

    Draw(1.0, 1.0, 0.0f);
    EXPECT_EQ(target.pixels, std::vector<uint32_t>(kWidth * kHeight, 0xFF000000u));
}

}  // namespace
}  // namespace fractal
