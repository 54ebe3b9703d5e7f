// The pixel composer (videos of a flight) against the GDI composer (the screen
// saver) on the same frames, backgrounds and fade levels: they must agree
// within one level per channel.
#include <gtest/gtest.h>

#include <functional>

#include "fractal/compose/composition.h"
#include "fractal/compose/pixel_composer.h"
#include "fractal/win32/frame_composer.h"
#include "tests/support/composition_fixtures.h"
#include "tests/support/gdi_test_support.h"

namespace fractal {
namespace {

using namespace testing_support;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kBlock = 8;

RenderParams ViewOf(double viewHeight, float brightness, float colorPhase = 0.3f) {
    return CompositionView(kWidth, kHeight, viewHeight, brightness, colorPhase);
}

// A frame of 8x8 blocks in many colours, every third block the black interior,
// some blocks almost black (which is not the colour key). Alpha is cleared, as
// the content keeps its shown frame.
void PaintFrame(wsse::DibSurface& frame, uint32_t seed) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t block = static_cast<uint32_t>((y / kBlock) * (kWidth / kBlock) + x / kBlock) + seed;
            uint32_t colour = (block * 0x9E3779B1u) & 0x00FFFFFFu;
            if (block % 3 == 0) colour = 0;
            if (block % 7 == 1) colour = 0x00010000u;
            frame.Pixels()[static_cast<size_t>(y) * kWidth + x] = colour;
        }
}

// True for pixels at least `margin` away from the edges of the 8x8 blocks of
// a frame stretched twice around the centre, where the nearest sample is clear.
bool AwayFromStretchedSeams(int x, int y) {
    const int margin = 2;
    const int cx = (x + kWidth / 2) % (2 * kBlock);
    const int cy = (y + kHeight / 2) % (2 * kBlock);
    return cx >= margin && cx < 2 * kBlock - margin && cy >= margin && cy < 2 * kBlock - margin;
}

class PixelComposerAgreementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shown.Create(kWidth, kHeight));
        ASSERT_TRUE(gdiTarget.Create(kWidth, kHeight));
        pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        PaintFrame(shown, 0);
    }

    // Draws with both composers and compares the pictures where `compared` holds.
    void DrawBoth(double shownHeight, const RenderParams& view, int32_t routesStarted,
                  const std::function<bool(int, int)>& compared = [](int, int) { return true; }) {
        const RenderParams shownView = ViewOf(shownHeight, 1.0f);
        ASSERT_TRUE(gdi.Draw(gdiTarget.Dc(), kWidth, kHeight, shown, shownView, view, routesStarted));
        const wsse::PixelView target{pixels.data(), kWidth, kHeight};
        portable.Draw(target, shown.View(), shownView, view, routesStarted);
        GdiFlush();
        int checked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (!compared(x, y)) continue;
                ++checked;
                const uint32_t expected = PixelAt(gdiTarget, x, y);
                const uint32_t actual = pixels[static_cast<size_t>(y) * kWidth + x];
                ASSERT_TRUE(ChannelsNear(actual, expected, 1))
                    << "level " << view.brightness << " at " << x << "," << y << ": " << std::hex << ColourOf(actual)
                    << " vs GDI " << ColourOf(expected);
            }
        EXPECT_GT(checked, kWidth * kHeight / 4);
    }

    void AdvanceBoth(double seconds) {
        gdi.AdvanceRipple(8, seconds);
        portable.AdvanceRipple(8, seconds);
    }

    FrameComposer gdi;
    PixelComposer portable;
    wsse::DibSurface shown;
    wsse::DibSurface gdiTarget;
    std::vector<uint32_t> pixels;
};

TEST_F(PixelComposerAgreementTest, PlacementsAgree) {
    DrawBoth(1.0, ViewOf(1.0, 1.0f), 1);    // unscaled: the interior shows the background
    DrawBoth(0.75, ViewOf(1.0, 1.0f), 1);   // still unscaled
    DrawBoth(0.4, ViewOf(1.0, 1.0f), 1);    // hidden: background only
    DrawBoth(2.0, ViewOf(1.0, 1.0f), 1, AwayFromStretchedSeams);  // twice enlarged
}

TEST_F(PixelComposerAgreementTest, FadesAndRouteChangesAgree) {
    // A route at full brightness, then its fade-out over a newer frame that must not show.
    for (int i = 0; i < 3; ++i) {
        AdvanceBoth(1.0 / 60);
        DrawBoth(1.0, ViewOf(1.0, 1.0f, 0.3f + 0.01f * i), 1);
    }
    PaintFrame(shown, 5);
    for (float level : {0.9f, 0.5f, 0.2f, 0.004f, 0.0f}) {
        AdvanceBoth(1.0 / 60);
        DrawBoth(1.0, ViewOf(1.0, level), 1);
    }
    // The next route fades in with its own tint, composing anew at every level.
    for (float level : {0.0f, 0.1f, 0.6f, 0.99f, 1.0f}) {
        gdi.ForgetFullLevelPicture();
        portable.ForgetFullLevelPicture();
        AdvanceBoth(1.0 / 60);
        DrawBoth(1.0, ViewOf(1.0, level, 0.8f), 2);
    }
}

}  // namespace
}  // namespace fractal
