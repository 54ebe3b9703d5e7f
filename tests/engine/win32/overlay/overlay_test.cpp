/*
 * Checks the sources of the overlay's figures, then draws the info lines, the settings hint and
 * the clock on a memory surface and judges them by pixel brightness. The fixture starts each
 * drawing test with a black surface and fixed hardware names. An overlay or clock draws nothing
 * until its setup call has run. GDI may hold drawing calls back, so GdiFlush has to come before
 * pixels are read.
 */
#include "engine/win32/overlay/info_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/overlay/overlay_layout.h"
#include "engine/text/text_format.h"
#include "engine/win32/overlay/gpu_usage_query.h"
#include "engine/win32/overlay/overlay_clock.h"
#include "engine/win32/overlay/system_info_reader.h"
#include "tests/support/gdi_test_support.h"

namespace wsse {
namespace {

using fractal::testing_support::ColourOf;
using fractal::testing_support::FillSurface;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Brightest channel value in a band of rows of a surface, and whether any pixel there is lit.
int BrightestIn(const DibSurface& surface, int top, int bottom) {
    // The shift by 8 picks the green byte, which is enough for grey text. The row bottom is not
    // included, so neighbouring bands do not overlap.
    int brightest = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < surface.Width(); ++x)
            brightest = std::max<int>(brightest, (ColourOf(surface.Pixels()[y * surface.Width() + x]) >> 8) & 0xFF);
    return brightest;
}

TEST(SystemInfoReader, NamesTheHardwareOrFallsBack) {
    SystemInfo info;
    GatherSystemInfo(info);
    EXPECT_GT(std::wcslen(info.cpuName), 0u);
    EXPECT_GT(std::wcslen(info.gpuName), 0u);
    EXPECT_GT(info.ramGb, 0);
    CpuTimes times;
    ASSERT_TRUE(ReadSystemTimes(times));
    EXPECT_GE(times.kernel, times.idle);  // the kernel time includes the idle time
}

// Where the performance-data interface cannot list GPU engines (as under wine),
// the set-up fails cleanly and the figure stays at 0; where it can, the figure is a percentage.
TEST(GpuUsageQuery, SetsUpOrFailsCleanly) {
    GpuUsageQuery query;
    bool ready = query.Setup();
    EXPECT_EQ(query.Ready(), ready);
    // Sampling is allowed even if the set-up failed; the figure then stays within the same range.
    query.Sample();
    EXPECT_GE(query.UsagePercent(), 0);
    EXPECT_LE(query.UsagePercent(), 100);
    query.Release();
    EXPECT_FALSE(query.Ready());
    EXPECT_EQ(query.UsagePercent(), 0);
    query.Sample();  // released: nothing to collect
    EXPECT_EQ(query.UsagePercent(), 0);
}

class OverlayOnCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        // If the surface cannot be created, this ends the set-up and the test body is not run.
        ASSERT_TRUE(canvas.Create(kWidth, kHeight));
        FillSurface(canvas, 0xFF000000u);
        CopyText(info.cpuName, kHardwareNameCapacity, L"Test Processor");
        CopyText(info.gpuName, kHardwareNameCapacity, L"Test Adapter");
        info.ramGb = 16;
    }
    DibSurface canvas;
    SystemInfo info;
};

TEST_F(OverlayOnCanvas, NothingBeforeSetUp) {
    // Neither object gets its setup call here, so the surface must stay black throughout.
    InfoOverlay overlay;
    overlay.DrawInfoOverlay(canvas.Dc(), L"status", 10.0, -1);
    overlay.DrawSettingsHint(canvas.Dc());
    Clock clock;
    clock.DrawClock(canvas.Dc(), kWidth, kHeight);
    GdiFlush();
    EXPECT_EQ(BrightestIn(canvas, 0, kHeight), 0);
}

TEST_F(OverlayOnCanvas, FaintLinesInTheirRowsOnly) {
    InfoOverlay overlay;
    overlay.SetupInfoOverlay(kWidth, kHeight, kWidth, kHeight, canvas.Dc(), info, false);
    const int font = OverlayFontHeight(kHeight);

    overlay.DrawInfoOverlay(canvas.Dc(), L"Zoom and route", 12.0, -1);
    GdiFlush();
    // The band ends where four lines end, and the check on the rows below it shows that nothing
    // spills over.
    int brightest = BrightestIn(canvas, 0, kOverlayTop + OverlayUsedHeight(font, 4));
    EXPECT_GT(brightest, 20) << "text drawn";
    // White blended over black at a given alpha comes out at about that value, so the alpha is the
    // upper limit. Smoothed glyph edges fall below it.
    EXPECT_LE(brightest, kOverlayTextAlpha) << "at about a fifth of white, over black";
    EXPECT_EQ(BrightestIn(canvas, kOverlayTop + OverlayUsedHeight(font, 4), kHeight), 0);
    // Each line is looked for in its own rows, since the band as a whole would be lit even with
    // one line missing.
    for (int line = 0; line < 4; ++line) {
        int top = OverlayLineTop(font, line) + kOverlayTop;
        EXPECT_GT(BrightestIn(canvas, top, top + font), 0) << "line " << line;
    }

    // The info lines must be wiped first, or they would pass for the hint and light the rows below
    // it.
    FillSurface(canvas, 0xFF000000u);
    overlay.DrawSettingsHint(canvas.Dc());
    GdiFlush();
    EXPECT_GT(BrightestIn(canvas, 0, kOverlayTop + font + 4), 0);
    EXPECT_EQ(BrightestIn(canvas, kOverlayTop + OverlayUsedHeight(font, 1), kHeight), 0) << "the hint alone";
}

TEST_F(OverlayOnCanvas, ClockAtItsFaintLevels) {
    Clock clock;
    clock.SetupClock(kWidth, kHeight);
    clock.DrawClock(canvas.Dc(), kWidth, kHeight);
    GdiFlush();
    int lit = 0, dim = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        int level = (ColourOf(canvas.Pixels()[i]) >> 8) & 0xFF;
        // Each comparison adds 1 or 0, so the two counters hold the number of pixels at exactly
        // these levels.
        lit += level == 38;
        dim += level == 6;
        // An ASSERT stops at the first pixel that is too bright, where an EXPECT could report up
        // to 480,000 of them.
        ASSERT_LE(level, 38);
    }
    // Asking for more than 1000 pixels keeps a few stray ones from passing as drawn segments.
    EXPECT_GT(lit, 1000) << "lit segments at 38 of 255";
    EXPECT_GT(dim, 1000) << "unlit segments at 6 of 255";
}

}  // namespace
}  // namespace wsse
