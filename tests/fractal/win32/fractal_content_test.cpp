/*
 * Drives the full-screen content and the preview through their public calls, on small in-memory
 * surfaces instead of a window. For the full-screen content a frame is started, polled until ready
 * and finished, after which its pixels are on the canvas; Update moves the fade and the zoom on,
 * and Draw composes the result onto a target. The preview needs no polling: Render is followed
 * directly by a look at its canvas. The checks rest on shares of lit pixels and on comparing
 * canvas with target, not on stored images.
 */
#include "fractal/win32/fractal_content.h"
#include "fractal/win32/fractal_preview_content.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/gdi_test_support.h"

namespace fractal {
namespace {

using namespace testing_support;

// 96 by 64 gives the aspect of 1.5 that the frame cycle test expects from GetViewInfo.
constexpr int kWidth = 96;
constexpr int kHeight = 64;

// Polls like the engine's loop does, with a generous limit for slow machines.
bool WaitForFrame(wsse::IScreenSaverContent& content) {
    // A frame that never gets ready ends in false after the limit, so the caller's assertion fails
    // instead of the test run hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!content.IsFrameReady()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(1);
    }
    return true;
}

class FractalContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Initialize(kWidth, kHeight, false);
        ASSERT_TRUE(target.Create(kWidth, kHeight));
    }

    void RenderOneFrame() {
        content.StartFrame();
        ASSERT_TRUE(content.IsRendering());
        ASSERT_TRUE(WaitForFrame(content));
        content.FinishFrame();
        ASSERT_FALSE(content.IsRendering());
    }

    // Declared before content, so it is constructed first and destroyed last, and outlives the
    // content.
    ScratchSettingsKey key;  // Initialize reads the settings
    FractalContent content;
    wsse::DibSurface target;
};

TEST_F(FractalContentTest, BeforeTheFirstFrameDrawCopiesTheBlackCanvas) {
    content.Update(0);
    // Starts from white: a Draw that copied nothing would leave every pixel lit and fail the check
    // for 0.
    FillSurface(target, 0xFFFFFFFFu);
    content.Draw(target.Dc(), kWidth, kHeight);
    EXPECT_EQ(LitShare(target.Pixels(), kWidth, kHeight), 0.0);
    EXPECT_EQ(content.GetCanvasDC(), content.GetCanvas()->Dc());
}

TEST_F(FractalContentTest, FrameCycleFillsTheCanvasWithTheSetAndDrawShowsIt) {
    content.Update(0);
    RenderOneFrame();
    const wsse::Canvas& canvas = *content.GetCanvas();
    // The first view of a route is the whole set: colour outside, black inside.
    const double lit = LitShare(canvas.Pixels(), canvas.Width(), canvas.Height());
    // The lower bound proves that colour arrived, the upper one that some black interior is left.
    EXPECT_GT(lit, 0.3);
    EXPECT_LT(lit, 0.99);

    wsse::ViewInfo info;
    content.GetViewInfo(info);
    EXPECT_EQ(info.shownScale, 3.0);
    EXPECT_EQ(info.currentScale, 3.0);
    EXPECT_FLOAT_EQ(info.aspect, 1.5f);

    // Fade in fully (the zoom holds still meanwhile), then the frame shows unscaled
    // and the background fills the black interior.
    for (int i = 0; i < 15 && content.GetFadeLevel() < 1; ++i) content.Update(0.1);
    // At most 15 steps of 0.1 are taken, 1.5 in all, and the loop stops at the first full level,
    // before further updates could zoom and scale the frame.
    ASSERT_EQ(content.GetFadeLevel(), 1.0f);
    content.Draw(target.Dc(), kWidth, kHeight);
    int interior = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        if (ColourOf(canvas.Pixels()[i]) != 0) {
            ASSERT_EQ(ColourOf(target.Pixels()[i]), ColourOf(canvas.Pixels()[i])) << i;
        } else {
            // Counts pixels black on the canvas but lit on the target. One is enough, as the
            // background may itself be black in places.
            interior += ColourOf(target.Pixels()[i]) != 0;
        }
    }
    EXPECT_GT(interior, 0);
}

TEST_F(FractalContentTest, InitializeAgainStopsTheFrameAndRestartsTheFlight) {
    content.Update(0);
    RenderOneFrame();
    for (int i = 0; i < 40; ++i) content.Update(0.1);
    wsse::ViewInfo info;
    content.GetViewInfo(info);
    ASSERT_LT(info.currentScale, 3.0);  // flown on past the fade-in
    // Left unfinished on purpose, so that Initialize meets a frame in flight.
    content.StartFrame();

    // The engine finishes its frame first; a frame still in flight must not survive either.
    content.Initialize(kWidth, kHeight, false);
    EXPECT_FALSE(content.IsRendering());
    EXPECT_EQ(content.GetFadeLevel(), 0.0f);
    EXPECT_FALSE(content.IsFadingOut());
    content.GetViewInfo(info);
    EXPECT_EQ(info.currentScale, 3.0);
    EXPECT_EQ(content.GetCompletedCycles(), 0);

    // A complete new cycle shows that the interrupted frame does not block the next one.
    content.Update(0);
    RenderOneFrame();
    EXPECT_GT(LitShare(content.GetCanvas()->Pixels(), kWidth, kHeight), 0.3);
}

TEST_F(FractalContentTest, ApplyFadeRewritesTheCanvasFromTheLastFrame) {
    content.Update(0);
    RenderOneFrame();
    // A copy, because ApplyFade overwrites these pixels. Going to black first means that the match
    // at level 1 has to come from a frame kept elsewhere, not from an untouched canvas.
    const std::vector<uint32_t> frame(content.GetCanvas()->Pixels(), content.GetCanvas()->Pixels() + kWidth * kHeight);
    content.ApplyFade(0.0f);
    EXPECT_EQ(LitShare(content.GetCanvas()->Pixels(), kWidth, kHeight), 0.0);
    content.ApplyFade(1.0f);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), content.GetCanvas()->Pixels()));
}

TEST_F(FractalContentTest, ResizeReplacesTheCanvas) {
    EXPECT_TRUE(content.Resize(32, 16));
    EXPECT_EQ(content.GetCanvas()->Width(), 32);
    EXPECT_EQ(content.GetCanvas()->Height(), 16);
    EXPECT_EQ(content.GetCanvasDC(), content.GetCanvas()->Dc());
}

TEST(FractalPreviewContentTest, UpdateAndRenderGiveAPictureOfTheSet) {
    ScratchSettingsKey key;
    FractalContent content;
    std::unique_ptr<wsse::IPreviewContent> owner;
    std::unique_ptr<wsse::IPreviewContent>& result = content.CreatePreviewContent(owner, 152, 112, false);
    // The returned reference must be the caller's own pointer, not another one.
    ASSERT_EQ(&result, &owner);
    ASSERT_NE(owner, nullptr);
    auto& preview = static_cast<FractalPreviewContent&>(*owner);

    preview.Update(0);
    EXPECT_EQ(preview.View().viewHeight, 3.0);
    EXPECT_EQ(preview.View().brightness, 1.0f);  // no fade-in in the preview
    preview.Render();
    const wsse::Canvas& canvas = preview.RenderedCanvas();
    EXPECT_GT(LitShare(canvas.Pixels(), canvas.Width(), canvas.Height()), 0.3);

    wsse::DibSurface window;
    ASSERT_TRUE(window.Create(152, 112));
    preview.Draw(window.Dc(), 152, 112);
    // Black pixels must match too, unlike in the full-screen Draw, where the background fills
    // them.
    for (int i = 0; i < 152 * 112; ++i) ASSERT_EQ(ColourOf(window.Pixels()[i]), ColourOf(canvas.Pixels()[i])) << i;

    // The next tick zooms on at once.
    preview.Update(0.5);
    EXPECT_LT(preview.View().viewHeight, 3.0);
}

}  // namespace
}  // namespace fractal
