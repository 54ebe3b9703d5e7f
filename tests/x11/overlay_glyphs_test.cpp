#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/overlay/overlay_layout.h"
#include "engine/overlay/system_info.h"
#include "engine/text/ui_language.h"
#include "engine/text/utf8.h"
#include "engine/x11/coverage_surface.h"
#include "engine/x11/overlay_font.h"
#include "fractal/frame/color_style.h"
#include "fractal/frame/render_params.h"
#include "fractal/flight/routes.h"
#include "fractal/content/status_text.h"

namespace wsse {
namespace {

// Every line the overlay can show in a language: the processor and adapter
// lines with their fallback names and usage figure, and the status line for
// every style and route.
std::vector<std::string> OverlayLinesIn(UiLanguage language) {
    SetCurrentUiLanguage(language);
    SystemInfo info;
    FillSystemInfo(info, L"", L"", std::nullopt);
    wchar_t cpuLine[kOverlayLineCapacity], gpuLine[kOverlayLineCapacity], usage[64], withUsage[kOverlayLineCapacity + 64];
    FormatCpuLine(cpuLine, kOverlayLineCapacity, info.cpuName, info.ramGb);
    FormatGpuLine(gpuLine, kOverlayLineCapacity, info.gpuName, false, 1920, 1080, 1920, 1080);
    FormatCpuUsageSuffix(usage, 64, 42.0);
    InsertUsageSuffix(cpuLine, usage, withUsage, kOverlayLineCapacity + 64);
    std::vector<std::string> lines{WideToUtf8(withUsage), WideToUtf8(gpuLine)};
    for (const fractal::Route& route : fractal::RouteTable()) {
        for (int32_t style = 0; style < fractal::kColorStyleCount; ++style) {
            fractal::RenderParams view;
            view.colorStyle = style;
            view.routeIndex = static_cast<int32_t>(lines.size());
            view.routeName = route.name ? route.name : "";
            wchar_t status[512];
            fractal::FormatStatusText(status, 512, 29.5, view, 1.0 / 30, 1.01);
            lines.push_back(WideToUtf8(status));
        }
    }
    return lines;
}

// The overlay's font, with fontconfig's fallback, has a glyph for every
// character of every language's lines: none would show as a box.
TEST(OverlayGlyphs, EveryLineOfEveryLanguageHasItsGlyphs) {
    const FontCachesScope caches;  // first: the font caches go after the layout, as in the module
    CoverageSurface surface;
    ASSERT_TRUE(surface.Create(8, 8));
    const UniqueFontDescription font = OverlayFontDescription(OverlayFontFamily(), 24);
    const UniquePangoLayout layout = CreateOverlayLayout(surface.Context(), font.get());
    pango_layout_set_text(layout.get(), "\xCD\xB8", -1);  // U+0378, which no font has: the check sees it
    ASSERT_GT(MissingGlyphs(layout.get()), 0);
    for (int32_t language = 0; language < kUiLanguageCount; ++language) {
        for (const std::string& line : OverlayLinesIn(static_cast<UiLanguage>(language))) {
            pango_layout_set_text(layout.get(), line.c_str(), -1);
            EXPECT_EQ(MissingGlyphs(layout.get()), 0) << "language " << language << ": " << line;
        }
    }
    SetCurrentUiLanguage(English);
}

}  // namespace
}  // namespace wsse
