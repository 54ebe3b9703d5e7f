/*
 * Checks the status line and the screenshot name, both written into a buffer of the caller's with
 * a given capacity. Each formatter returns the number of characters written, or -1 when the text
 * was cut, and ends the text with a terminator either way. The helpers build a view with usual
 * values and format it, so that a test states only what it varies. The line follows the current UI
 * language, which the fixture sets back to English after each test.
 */
#include "fractal/content/status_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

#include "engine/text/ui_language.h"

namespace fractal {
namespace {

// Counted in wchar_t, with the terminator included.
constexpr int kStatusCapacity = 256;

class StatusTextTest : public testing::Test {
protected:
    void TearDown() override { wsse::SetCurrentUiLanguage(wsse::English); }

    // The status line with an unmeasured frame time unless told otherwise.
    static std::wstring Status(const RenderParams& view, double fps = 30, double frameSeconds = 0,
                               double zoomFactor = 0.952) {
        // Expecting a positive result also catches a cut, which returns -1, so no test compares a
        // shortened line by mistake. The check is not fatal, and the text is returned even then.
        wchar_t buffer[kStatusCapacity];
        EXPECT_GT(FormatStatusText(buffer, kStatusCapacity, fps, view, frameSeconds, zoomFactor), 0);
        return buffer;
    }

    // The height of 3.0 gives the exponent log10(2 / 3), so lines from the default view start with
    // a negative zoom.
    static RenderParams View(int32_t colorStyle = 1, int32_t route = 12, const char* name = "Ossilune 1") {
        RenderParams view;
        view.viewHeight = 3.0;
        view.colorStyle = colorStyle;
        view.routeIndex = route;
        view.routeName = name;
        return view;
    }
};

TEST_F(StatusTextTest, EveryLanguageFormatsTheSameFacts) {
    // Zoom exponent at the start of a route: log10(2 / 3) = -0.18 shown as superscript -0.2.
    struct Case {
        wsse::UiLanguage language;
        const wchar_t* line;
    };
    const Case cases[] = {
        {wsse::English, L"Zoom: 10⁻⁰·² | FPS: 30 | Speed: 100% | Style: Contour bands | Path: 12 (Ossilune 1)"},
        {wsse::Korean, L"줌: 10⁻⁰·² | FPS: 30 | 속도: 100% | 스타일: 등고선 밴드 | 경로: 12 (Ossilune 1)"},
        {wsse::Japanese, L"ズーム: 10⁻⁰·² | FPS: 30 | 速度: 100% | スタイル: 等高線バンド | パス: 12 (Ossilune 1)"},
        {wsse::Chinese, L"缩放: 10⁻⁰·² | FPS: 30 | 速度: 100% | 样式: 等高线带 | 路径: 12 (Ossilune 1)"},
        {wsse::German, L"Zoom: 10⁻⁰·² | FPS: 30 | Speed: 100% | Stil: Konturbänder | Pfad: 12 (Ossilune 1)"},
        {wsse::French,
         L"Zoom : 10⁻⁰·² | FPS : 30 | Vitesse : 100% | Style : Bandes de contour | Chemin : 12 (Ossilune 1)"},
        {wsse::Spanish,
         L"Zoom: 10⁻⁰·² | FPS: 30 | Velocidad: 100% | Estilo: Bandas de contorno | Ruta: 12 (Ossilune 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        wsse::SetCurrentUiLanguage(c.language);
        // 29.6 frames per second must show as 30: the rate is rounded, not truncated.
        EXPECT_EQ(Status(View(), 29.6), c.line);
    }
}

TEST_F(StatusTextTest, ADiveSaysSoAndItsDepthKeepsItsExponent) {
    RenderParams view = View();
    // log10(2 / 2e-40) is 40, so the exponent reads 40.0, far past what a float could hold as a
    // height.
    view.viewHeight = 2e-40;
    view.diveId = 3;
    EXPECT_EQ(Status(view), L"Zoom: 10⁴⁰·⁰ | FPS: 30 | Speed: 100% | Style: Contour bands | Path: 12 (Ossilune 1) | deep dive");
    wsse::SetCurrentUiLanguage(wsse::German);
    EXPECT_NE(Status(view).find(L"| tiefer Tauchgang"), std::wstring::npos);
    // Cut short, the line still ends within the buffer and says it was cut.
    wchar_t small[90];
    // The language is still German here. The line has 81 characters up to the route and 100 with
    // the dive's suffix, so a capacity of 90 makes the cut fall inside the suffix, which must
    // report it too.
    EXPECT_EQ(FormatStatusText(small, 90, 30, view, 0, 0.952), -1);
    EXPECT_LT(std::wcslen(small), 90u);
}

TEST_F(StatusTextTest, ExponentIsWrittenInSuperscript) {
    struct Case {
        double viewHeight;
        const wchar_t* prefix;
    };
    // Together the cases use all ten digits. Superscript 1, 2 and 3 lie at U+00B9, U+00B2 and
    // U+00B3, apart from the others at U+2070 and up, so adding a digit to one base character
    // would get them wrong.
    const Case cases[] = {
        {3.0, L"Zoom: 10\u207B\u2070\u00B7\u00B2 |"},
        {2 / std::pow(10.0, 5.3), L"Zoom: 10\u2075\u00B7\u00B3 |"},
        {2e-12, L"Zoom: 10\u00B9\u00B2\u00B7\u2070 |"},
        {2e-4, L"Zoom: 10\u2074\u00B7\u2070 |"},
        {2 / std::pow(10.0, 6.3), L"Zoom: 10\u2076\u00B7\u00B3 |"},
        {2 / std::pow(10.0, 7.2), L"Zoom: 10\u2077\u00B7\u00B2 |"},
        {2 / std::pow(10.0, 8.9), L"Zoom: 10\u2078\u00B7\u2079 |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewHeight);
        RenderParams view = View();
        view.viewHeight = c.viewHeight;
        // rfind from position 0 tests only the start of the line. The bar at the end of each
        // prefix makes sure that no further digit follows the exponent.
        EXPECT_EQ(Status(view).rfind(c.prefix, 0), 0u) << std::wstring_view(c.prefix).size();
    }
}

TEST_F(StatusTextTest, EdgeCasesOfNameStyleAndSpeed) {
    struct Case {
        const char* what;
        RenderParams view;
        double frameSeconds;
        const wchar_t* tail;   // the line from " | Speed:" on
    };
    // A frame time of 0.001 still counts as unmeasured and shows 100%, 0.05 shows 14%, and a whole
    // second stops at 5%. Null and empty names both leave empty brackets. The UTF-8 name must be
    // decoded: its bytes C3 A9 become one character, and E2 98 95 another.
    const Case cases[] = {
        {"null route name", View(1, 5, nullptr), 0, L" | Speed: 100% | Style: Contour bands | Path: 5 ()"},
        {"empty route name", View(1, 5, ""), 0, L" | Speed: 100% | Style: Contour bands | Path: 5 ()"},
        {"style above range", View(7), 0, L" | Speed: 100% | Style: Unknown | Path: 12 (Ossilune 1)"},
        {"negative style", View(-1), 0, L" | Speed: 100% | Style: Unknown | Path: 12 (Ossilune 1)"},
        {"not yet measured", View(0), 0.001, L" | Speed: 100% | Style: Smooth gradient | Path: 12 (Ossilune 1)"},
        {"fast frames", View(2), 0.005, L" | Speed: 100% | Style: Stripe average | Path: 12 (Ossilune 1)"},
        {"slowed", View(3), 0.05, L" | Speed: 14% | Style: Triangle inequality (TIA) | Path: 12 (Ossilune 1)"},
        {"floor of 5", View(4), 1.0, L" | Speed: 5% | Style: Classic | Path: 12 (Ossilune 1)"},
        {"forced number past 39", View(1, 40, "Seahorse Island"), 0,
         L" | Speed: 100% | Style: Contour bands | Path: 40 (Seahorse Island)"},
        {"UTF-8 name", View(1, 3, "Caf\xC3\xA9 \xE2\x98\x95"), 0,
         L" | Speed: 100% | Style: Contour bands | Path: 3 (Café \u2615)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring line = Status(c.view, 30, c.frameSeconds, 0.952);
        size_t at = line.find(L" | Speed:");
        // Fatal because substr would throw if the marker were missing.
        ASSERT_NE(at, std::wstring::npos) << line.size();
        EXPECT_EQ(line.substr(at), c.tail);
    }
}

TEST_F(StatusTextTest, LongRouteNamesAreCutToSixtyThreeCharacters) {
    std::string longName(100, 'x');
    // Only the name is shortened: the closing bracket follows it, and the helper's check shows
    // that this does not count as a cut line.
    std::wstring line = Status(View(1, 1, longName.c_str()));
    EXPECT_EQ(line.substr(line.find(L'(')), L"(" + std::wstring(63, L'x') + L")");
}

TEST_F(StatusTextTest, ShortBufferCutsTheLineAndStillTerminates) {
    wchar_t buffer[20];
    // With no zero left in the buffer, the terminator found below can only come from the
    // formatter.
    wmemset(buffer, L'#', 20);
    EXPECT_EQ(FormatStatusText(buffer, 20, 30, View(), 0, 0.952), -1);
    EXPECT_EQ(std::wstring(buffer), L"Zoom: 10⁻⁰·² | FPS:");   // 19 characters and the terminator
}

TEST_F(StatusTextTest, ScreenshotNameNamesStyleAndIterationBudget) {
    struct Case {
        int32_t colorStyle, maxIterations;
        const wchar_t* name;
    };
    // Styles 0 to 4 have a short name of their own; 5 and -1, just outside on both sides, give
    // Unknown instead of failing.
    const Case cases[] = {
        {0, 200, L"Orbelle_screenshot_Smooth_200"},      {1, 2200, L"Orbelle_screenshot_Contour_2200"},
        {2, 3300, L"Orbelle_screenshot_Stripe_3300"},    {3, 10000, L"Orbelle_screenshot_TIA_10000"},
        {4, 1400, L"Orbelle_screenshot_Classic_1400"},   {5, 7500, L"Orbelle_screenshot_Unknown_7500"},
        {-1, 200, L"Orbelle_screenshot_Unknown_200"},
    };
    for (const Case& c : cases) {
        RenderParams view = View(c.colorStyle);
        view.maxIterations = c.maxIterations;
        wchar_t buffer[260];
        // The returned length leaves out the terminator, as wcslen does.
        EXPECT_EQ(GetScreenshotName(buffer, 260, view), static_cast<int>(std::wcslen(c.name)));
        EXPECT_EQ(std::wstring(buffer), c.name);
    }
}

TEST_F(StatusTextTest, ScreenshotNameReportsACut) {
    RenderParams view = View(1);
    view.maxIterations = 2200;
    const std::wstring full = L"Orbelle_screenshot_Contour_2200";
    const int length = static_cast<int>(full.size());
    wchar_t buffer[64];
    // The name has 31 characters, so a capacity of 32 just holds it with its terminator.
    EXPECT_EQ(GetScreenshotName(buffer, length + 1, view), length);
    EXPECT_EQ(std::wstring(buffer), full);
    // With 31 the last digit is lost and the name ends in 220. That still looks like a valid
    // budget, so only the -1 tells a caller of the cut.
    EXPECT_EQ(GetScreenshotName(buffer, length, view), -1);
    EXPECT_EQ(std::wstring(buffer), full.substr(0, length - 1));
}

}  // namespace
}  // namespace fractal
