/*
 * Checks the table of translated texts and the two ways of reading it: a direct lookup by table,
 * language and key, and a getter that uses the current UI language. The first test walks the whole
 * table for gaps and mismatched placeholders, the second pins chosen texts exactly, and the last
 * two cover the fallback to English. The current language outlives a test, so the fixture puts
 * English back after each one.
 */
#include "fractal/content/content_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/text_format.h"

namespace fractal {
namespace {

using wsse::UiLanguage;

class ContentTextTest : public testing::Test {
protected:
    void TearDown() override { wsse::SetCurrentUiLanguage(wsse::English); }
};

TEST_F(ContentTextTest, EveryLanguageHasEveryTextWithTheEnglishPlaceholders) {
    const auto& table = ContentText();
    for (int32_t language = 0; language < wsse::kUiLanguageCount; ++language) {
        for (int32_t key = 0; key < kContentTextKeyCount; ++key) {
            SCOPED_TRACE(testing::Message() << "language " << language << " key " << key);
            // Fatal on purpose: the next check builds a std::wstring from this pointer, which is
            // undefined for null.
            ASSERT_NE(table[key][language], nullptr);
            EXPECT_NE(std::wstring(table[key][language]), L"");
            // The order counts as well as the set, because the arguments are passed by position: a
            // translation that swapped %d and %s would read a number as a string pointer.
            EXPECT_EQ(wsse::FormatPlaceholders(table[key][language]),
                      wsse::FormatPlaceholders(table[key][wsse::English]));
        }
    }
    // Pins the extraction itself, since two equally wrong lists would pass the loop above. The
    // literal %% after the speed takes no argument and so adds no entry.
    EXPECT_EQ(wsse::FormatPlaceholders(table[StatusFormat][wsse::English]),
              (std::vector<std::wstring>{L"s", L".0f", L"d", L"s", L"d", L"s"}));
}

TEST_F(ContentTextTest, TextsAreExact) {
    struct Case {
        UiLanguage language;
        ContentTextKey key;
        const wchar_t* text;
    };
    const Case cases[] = {
        {wsse::English, AutoCycleName, L"Auto cycle"},
        {wsse::Korean, ColorStyleLabel, L"컬러 스타일(&S):"},
        {wsse::Japanese, TiaName, L"三角不等式 (TIA)"},
        {wsse::Chinese, ContourName, L"等高线带"},
        {wsse::German, ZoomSpeedLabel, L"&Zoom-Geschwindigkeit:"},
        {wsse::French, ZoomSpeedLabel, L"Vitesse de &zoom :"},
        {wsse::French, StatusFormat, L"Zoom : 10%s | FPS : %.0f | Vitesse : %d%% | Style : %s | Chemin : %d (%s)"},
        {wsse::Spanish, AnimationSection, L"Animación"},
        {wsse::English, DeepDivesLabel, L"Deep di&ves past double precision"},
        {wsse::Japanese, DeepDivesLabel, L"倍精度の限界を超えるディープダイブ(&V)"},
        {wsse::English, DeepDiveStatus, L"deep dive"},
        {wsse::German, DeepDiveStatus, L"tiefer Tauchgang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.key);
        EXPECT_EQ(std::wstring(wsse::LookUpText(ContentText(), c.language, c.key)), c.text);
    }
}

TEST_F(ContentTextTest, LookupFallsBackToEnglish) {
    // A table in which one Korean entry is absent.
    ContentTextTable table = {
        {L"e0", L"k0"}, {L"e1", L"k1"}, {L"e2", nullptr}, {L"e3", L"k3"}, {L"e4", L"k4"},
        {L"e5", L"k5"}, {L"e6", L"k6"}, {L"e7", L"k7"}, {L"e8", L"k8"}, {L"e9", L"k9"},
        {L"e10", L"k10"}, {L"e11", L"k11"},
    };
    struct Case {
        int32_t language, key;
        const wchar_t* text;
    };
    // The null Korean entry 2 gives e2, and languages 7 and -1 give the English e3. A key outside
    // the table has no English text to fall back on, so it gives an empty string, not null.
    const Case cases[] = {
        {wsse::Korean, 1, L"k1"},   {wsse::Korean, 2, L"e2"}, {7, 3, L"e3"}, {-1, 3, L"e3"},
        {wsse::Korean, 11, L"k11"}, {wsse::Korean, kContentTextKeyCount, L""}, {wsse::Korean, -1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.key);
        EXPECT_EQ(std::wstring(wsse::LookUpText(table, c.language, c.key)), c.text);
    }
}

TEST_F(ContentTextTest, GetContentTextFollowsTheCurrentLanguage) {
    wsse::SetCurrentUiLanguage(wsse::German);
    EXPECT_EQ(std::wstring(GetContentText(ClassicName)), L"Klassisch");
    // A value that names no language must still be harmless to set: the text read afterwards is
    // the English one.
    wsse::SetCurrentUiLanguage(static_cast<UiLanguage>(9));
    EXPECT_EQ(std::wstring(GetContentText(ClassicName)), L"Classic");
}

}  // namespace
}  // namespace fractal
