#include "fractal/compose/composition.h"

#include <gtest/gtest.h>

namespace fractal {
namespace {

RenderParams ViewAt(double centerX, double centerY, double viewHeight, float aspect = 2.0f) {
    RenderParams view;
    view.centerX = centerX;
    view.centerY = centerY;
    view.viewHeight = viewHeight;
    view.aspectRatio = aspect;
    return view;
}

TEST(CompositionTest, ZoomRatioChoosesHowTheShownFrameIsDrawn) {
    struct Case {
        double shownHeight;
        ShownFrameFit fit;
    };
    // The current view has height 1, so the shown frame's height is the ratio.
    const Case cases[] = {
        {0.4, ShownFrameFit::Hidden},     {0.4999, ShownFrameFit::Hidden},   {0.5, ShownFrameFit::Unscaled},
        {1.0, ShownFrameFit::Unscaled},   {1.001, ShownFrameFit::Unscaled},  {1.0011, ShownFrameFit::Stretched},
        {30.0, ShownFrameFit::Stretched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownHeight);
        EXPECT_EQ(PlaceShownFrame(ViewAt(0, 0, c.shownHeight), ViewAt(0, 0, 1.0), 100, 50).fit, c.fit);
    }
}

TEST(CompositionTest, UnscaledFrameCoversTheTargetWithoutOffset) {
    // The centres differ, but an unscaled frame is never shifted.
    const ShownFramePlacement p = PlaceShownFrame(ViewAt(0.1, 0.2, 0.8), ViewAt(0.0, 0.0, 1.0), 100, 50);
    EXPECT_EQ(p.fit, ShownFrameFit::Unscaled);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.height, 50);
}

TEST(CompositionTest, StretchPlacesTheFrameAroundTheMovedCentre) {
    struct Case {
        const char* what;
        RenderParams shown;
        RenderParams view;
        int x, y, width, height;
    };
    const Case cases[] = {
        {"same centre, twice", ViewAt(0, 0, 2.0), ViewAt(0, 0, 1.0), -50, -25, 200, 100},
        {"stretch capped at 8", ViewAt(0, 0, 20.0), ViewAt(0, 0, 1.0), -350, -175, 800, 400},
        // ox = 0.05 * 100 / (2 * 2) * 2 = 2.5 moves the frame left; oy = -2 moves it down.
        {"centre moved", ViewAt(0, 0, 2.0), ViewAt(0.05, -0.04, 1.0), -52, -23, 200, 100},
        // Both offsets are clamped to a tenth of the stretched width (20), also the vertical one.
        {"offsets clamped", ViewAt(0, 0, 2.0), ViewAt(5.0, -5.0, 1.0), -70, -5, 200, 100},
        {"clamped the other way", ViewAt(0, 0, 2.0), ViewAt(-5.0, 5.0, 1.0), -30, -45, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShownFramePlacement p = PlaceShownFrame(c.shown, c.view, 100, 50);
        EXPECT_EQ(p.fit, ShownFrameFit::Stretched);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

TEST(CompositionTest, OffsetIsDroppedFromADepthOfAMillion) {
    // 2 / viewHeight: just below a million the shift applies, at a million it is gone.
    const ShownFramePlacement shallow =
        PlaceShownFrame(ViewAt(0, 0, 4.2e-6), ViewAt(1e-7, 0, 2.1e-6), 100, 50);
    const ShownFramePlacement deep = PlaceShownFrame(ViewAt(0, 0, 4e-6), ViewAt(1e-7, 0, 2e-6), 100, 50);
    EXPECT_NE(shallow.x, -50);
    EXPECT_EQ(deep.x, -50);
    EXPECT_EQ(deep.y, -25);
}

TEST(CompositionTest, WithinOneDiveTheOffsetsFromTheNucleusPlaceTheFrameAtAnyDepth) {
    // At 1e-30 the absolute centres are one double; their offsets from the
    // nucleus still differ by a tenth of the new view, as at a shallow depth.
    const auto diveView = [](int32_t dive, double offsetX, double height) {
        RenderParams view = ViewAt(-1.74, 0.028, height);
        view.diveId = dive;
        view.diveOffsetX = offsetX;
        return view;
    };
    const ShownFramePlacement shallow = PlaceShownFrame(ViewAt(0, 0, 4e-3), ViewAt(2e-4, 0, 2e-3), 100, 50);
    const ShownFramePlacement deep =
        PlaceShownFrame(diveView(3, 0.0, 4e-30), diveView(3, 2e-31, 2e-30), 100, 50);
    EXPECT_EQ(deep.x, shallow.x);
    EXPECT_EQ(deep.y, shallow.y);
    // Views of two dives share no nucleus: past a million the offset is dropped as before.
    const ShownFramePlacement other =
        PlaceShownFrame(diveView(3, 0.0, 4e-30), diveView(4, 2e-31, 2e-30), 100, 50);
    EXPECT_EQ(other.x, -50);
}

TEST(CompositionTest, ShownFrameCopyDropsOnlyTheAlphaByte) {
    const uint32_t source[] = {0xFF000000u, 0xFFC81E0Au, 0x00010203u};
    uint32_t target[3] = {};
    CopyColoursOnly(source, target, 3);
    EXPECT_EQ(target[0], 0u);
    EXPECT_EQ(target[1], 0x00C81E0Au);
    EXPECT_EQ(target[2], 0x00010203u);
}

TEST(CompositionTest, FadeAlphaTruncatesTheLevel) {
    EXPECT_EQ(FadeAlpha(0.0f), 0);
    EXPECT_EQ(FadeAlpha(0.5f), 127);
    EXPECT_EQ(FadeAlpha(0.999f), 254);
    EXPECT_EQ(FadeAlpha(1.0f), 255);
}

}  // namespace
}  // namespace fractal
