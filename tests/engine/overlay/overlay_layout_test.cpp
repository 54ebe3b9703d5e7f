#include "engine/overlay/overlay_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/overlay/coverage_alpha.h"
#include "engine/text/ui_language.h"

namespace wsse {
namespace {

TEST(OverlayLayout, FontHeightIsOneSeventyFifthOfTheRenderHeightAtLeastTwelve) {
    EXPECT_EQ(OverlayFontHeight(974), 12);
    EXPECT_EQ(OverlayFontHeight(975), 13);
    EXPECT_EQ(OverlayFontHeight(600), 12);
    EXPECT_EQ(OverlayFontHeight(2160), 28);
}

TEST(OverlayLayout, MinimumFontHeightGrowsWithTheDpi) {
    struct Case { int32_t renderHeight, dpi, height; };
    const Case cases[] = {
        {600, 96, 12}, {600, 120, 15}, {600, 144, 18}, {600, 192, 24},  // the minimum, scaled
        {2160, 144, 28},   // a tall screen's 1/75 is above the scaled minimum
        {1080, 192, 24},   // 1080 / 75 = 14, below it
        {600, 72, 12},     // never below the 96-DPI minimum
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverlayFontHeight(c.renderHeight, c.dpi), c.height) << c.renderHeight << " at " << c.dpi;
}

TEST(OverlayLayout, BitmapAndDriftRange) {
    EXPECT_EQ(OverlayColumns(30, 40), 120);
    EXPECT_EQ(OverlayColumns(130, 40), 130);
    EXPECT_EQ(OverlayBitmapWidth(7, 120), 848);
    EXPECT_EQ(OverlayBitmapHeight(12), 6 * 12 + 26);
    EXPECT_EQ(OverlayDriftRange(1920, 7, 120), 1920 - 840 - 20);
    EXPECT_EQ(OverlayDriftRange(860, 7, 120), 0);  // exactly as wide as text and margin
    EXPECT_EQ(OverlayDriftRange(640, 7, 120), 0);  // narrower: no drift, never negative
}

TEST(OverlayLayout, DriftGoesRightAndBackInAboutTenMinutes) {
    EXPECT_EQ(OverlayDriftX(0.0, 1000), 6);
    EXPECT_EQ(OverlayDriftX(314.159, 1000), 1005);  // (1 - cos pi) / 2 is just below 1 here: truncated
    EXPECT_EQ(OverlayDriftX(628.3185, 1000), 6);
    EXPECT_EQ(OverlayDriftX(157.08, 1000), 506);
    EXPECT_EQ(OverlayDriftX(314.159, 0), 6);
}

TEST(OverlayLayout, UsedHeightAndLineTops) {
    EXPECT_EQ(OverlayUsedHeight(12, 3), 53);
    EXPECT_EQ(OverlayUsedHeight(12, 4), 68);
    EXPECT_EQ(OverlayUsedHeight(12, 1), 12 + 11);  // the hint alone
    EXPECT_EQ(OverlayLineTop(12, 0), 4);
    EXPECT_EQ(OverlayLineTop(12, 2), 34);
}

TEST(OverlayLayout, HardwareLines) {
    wchar_t line[kOverlayLineCapacity];
    FormatCpuLine(line, kOverlayLineCapacity, L"AMD Ryzen 7 5800X 8-Core", 32);
    EXPECT_STREQ(line, L"CPU: AMD Ryzen 7 5800X 8-Core | RAM: 32 GB");
    FormatGpuLine(line, kOverlayLineCapacity, L"GeForce GTX 970", false, 3840, 2160, 1920, 1080);
    EXPECT_STREQ(line, L"GPU: GeForce GTX 970 | 1920\u00D71080");
    FormatGpuLine(line, kOverlayLineCapacity, L"GeForce GTX 970", true, 3840, 2160, 1920, 1080);
    EXPECT_STREQ(line, L"GPU: GeForce GTX 970 | 3840\u00D72160 (\u21921920\u00D71080 Lite)");
}

TEST(OverlayLayout, UsageGoesBeforeTheFirstSeparatorOrAtTheEnd) {
    struct Case { const wchar_t* line; const wchar_t* suffix; int capacity; const wchar_t* result; };
    const Case cases[] = {
        {L"CPU: X | RAM: 8 GB | more", L" (5% in use)", 64, L"CPU: X (5% in use) | RAM: 8 GB | more"},
        {L"CPU: X", L" (5% in use)", 64, L"CPU: X (5% in use)"},
        {L"CPU: X | RAM", L"", 64, L"CPU: X | RAM"},
        {L"CPU: X | RAM", L" (5%)", 10, L"CPU: X (5"},  // cut to the buffer, terminated
    };
    for (const Case& c : cases) {
        wchar_t out[64];
        InsertUsageSuffix(c.line, c.suffix, out, c.capacity);
        EXPECT_STREQ(out, c.result);
    }
}

TEST(OverlayLayout, UsageSuffixesInTheCurrentLanguage) {
    wchar_t out[64];
    FormatCpuUsageSuffix(out, 64, 42.6);
    EXPECT_STREQ(out, L" (43% in use)");
    FormatGpuUsageSuffix(out, 64, 0);
    EXPECT_STREQ(out, L" (0% in use)");  // measured and idle is shown
    FormatGpuUsageSuffix(out, 64, -1);
    EXPECT_STREQ(out, L"");  // nothing measured: no suffix
    SetCurrentUiLanguage(German);
    FormatCpuUsageSuffix(out, 64, 7.0);
    EXPECT_STREQ(out, L" (7% aktiv)");
    SetCurrentUiLanguage(English);
}

TEST(CoverageAlpha, ShadowAndTranslucentTextFromRedCoverage) {
    // GDI leaves the alpha byte 0: white text is 0x00FFFFFF, an antialiased edge grey.
    std::vector<uint32_t> pixels = {0x00000000, 0x00FFFFFF, 0x00808080, 0x0001FF00};
    std::vector<uint32_t> shadow = pixels;
    CoverageToShadow(shadow.data(), static_cast<int64_t>(shadow.size()), kOverlayShadowAlpha);
    EXPECT_EQ(shadow[0], 0x00000000u);
    EXPECT_EQ(shadow[1], 60u << 24);
    EXPECT_EQ(shadow[2], 30u << 24);  // (128 * 60 + 127) / 255 = 30
    EXPECT_EQ(shadow[3], 0u << 24);   // coverage 1 rounds to nothing

    std::vector<uint32_t> text = pixels;
    CoverageToTranslucent(text.data(), static_cast<int64_t>(text.size()), kOverlayTextAlpha);
    EXPECT_EQ(text[0], 0x00000000u);
    EXPECT_EQ(text[1], 0x32323232u);  // 50 everywhere: premultiplied white at about a fifth
    EXPECT_EQ(text[2], 0x19191919u);  // 25
    EXPECT_EQ(text[3], 0x00003200u);  // each colour byte scaled by itself, alpha by red

    std::vector<uint32_t> clock = {0x00FFFFFF, 0x00282828};  // lit and dim (grey 40) segments
    CoverageToTranslucent(clock.data(), 2, 38);
    EXPECT_EQ(clock[0] >> 24, 38u);
    EXPECT_EQ(clock[1] >> 24, 6u);
}

}  // namespace
}  // namespace wsse
