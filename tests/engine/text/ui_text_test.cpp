/*
 * Checks the table of interface texts, indexed as UiText[key][language], and the two lookups built
 * on it. The UiTextTable tests walk the table directly for completeness, placeholders, line
 * structure and exact wording. The GetUiTextTest tests go through the current language, a setting
 * shared by the whole program, so their fixture puts English back after each test. The LookUpText
 * test works on its own copy of the table, where it can blank entries without touching the real
 * one.
 */
#include "engine/text/ui_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "engine/text/text_format.h"

namespace wsse {
namespace {

std::string Where(int language, int key) {
    return "language " + std::to_string(language) + ", key " + std::to_string(key);
}

// The search resumes one character after each hit, so overlapping matches count as well: L"aa" is
// found twice in L"aaa".
size_t CountOf(const std::wstring& text, const wchar_t* part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(UiTextTable, EveryLanguageHasEveryTextWithTheEnglishPlaceholders) {
    for (int language = 0; language < kUiLanguageCount; ++language) {
        for (int key = 0; key < kUiTextKeyCount; ++key) {
            const wchar_t* text = UiText[key][language];
            // This has to be an ASSERT, because wcslen in the next check would read through a null
            // pointer.
            ASSERT_NE(text, nullptr) << Where(language, key);
            EXPECT_GT(std::wcslen(text), 0u) << Where(language, key);
            // A translation is formatted with the same arguments as the English text. A %d where
            // English has %s would make the formatting read an argument of the wrong type.
            EXPECT_EQ(FormatPlaceholders(text), FormatPlaceholders(UiText[key][English])) << Where(language, key);
        }
    }
}

// The Windows build has 16-bit wchar_t: a character outside the BMP would need a surrogate pair.
TEST(UiTextTable, TextsStayInsideTheBasicMultilingualPlane) {
    for (int language = 0; language < kUiLanguageCount; ++language) {
        for (int key = 0; key < kUiTextKeyCount; ++key) {
            const wchar_t* text = UiText[key][language];
            // The bound can be exceeded only where wchar_t is wider than 16 bits, so it takes such
            // a build to find a character outside the range.
            EXPECT_TRUE(std::all_of(text, text + std::wcslen(text),
                                    [](wchar_t c) { return static_cast<uint32_t>(c) <= 0xFFFF; }))
                << Where(language, key);
        }
    }
}

TEST(UiTextTable, CommandCaptionsHaveTitleAndNote) {
    for (int key : {ReplaceCommand, ReinstallCommand, UpgradeCommand, DowngradeCommand, InstallCommand,
                    PreviewCommand, UninstallCommand}) {
        for (int language = 0; language < kUiLanguageCount; ++language) {
            std::wstring text = UiText[key][language];
            // The title stands before the one line break and the note after it, and neither may be
            // empty. L"A\nB" has its break at 1 and passes, since 2 < 3; L"A\n" fails, since 2 is
            // not below 2.
            size_t lineBreak = text.find(L'\n');
            ASSERT_NE(lineBreak, std::wstring::npos) << Where(language, key);
            EXPECT_GT(lineBreak, 0u) << Where(language, key);
            EXPECT_LT(lineBreak + 1, text.size()) << Where(language, key);
            EXPECT_EQ(text.find(L'\n', lineBreak + 1), std::wstring::npos) << Where(language, key);
        }
    }
}

TEST(UiTextTable, CreditLineIsFourBalancedLinksWithTheMailLinkFirst) {
    for (int language = 0; language < kUiLanguageCount; ++language) {
        std::wstring text = UiText[CreditLine][language];
        EXPECT_EQ(CountOf(text, L"<a href=\""), 4u) << language;
        EXPECT_EQ(CountOf(text, L"</a>"), 4u) << language;
        size_t mail = text.find(L"<a href=\"mailto:");
        ASSERT_NE(mail, std::wstring::npos) << language;
        EXPECT_GT(mail, 0u) << "a lead-in comes first, language " << language;
        // Both searches must stop at the same place, which proves that no other link precedes the
        // mail link.
        EXPECT_EQ(mail, text.find(L"<a ")) << language;
        EXPECT_NE(text.find(L"</a>  (<a href=\"https://"), std::wstring::npos) << language;
        EXPECT_EQ(text.back(), L')') << language;
    }
    // With a start position of 0, rfind can match at the very beginning and nowhere else, so this
    // is a test for a prefix.
    EXPECT_EQ(std::wstring(UiText[CreditLine][English]).rfind(L"Created by <a ", 0), 0u);
}

TEST(UiTextTable, FixedTextsAreExact) {
    // The texts stand in the order of the language numbers, because the loop below indexes them by
    // language. A row with too few texts ends in null pointers, which EXPECT_STREQ reports as
    // different from a real text.
    struct Row { int key; const wchar_t* texts[kUiLanguageCount]; };
    const Row rows[] = {
        {UninstallConfirm, {L"Uninstall %s?", L"%s을(를) 제거하시겠습니까?", L"%s をアンインストールしますか？",
                            L"卸载 %s？", L"%s deinstallieren?", L"Désinstaller %s ?", L"¿Desinstalar %s?"}},
        {SettingsTitle, {L"%s Settings", L"%s 설정", L"%s 設定", L"%s 设置", L"%s Einstellungen",
                         L"Paramètres de %s", L"Configuración de %s"}},
        {SettingsHint, {L"F1: Settings", L"F1: 설정창", L"F1: 設定", L"F1: 设置", L"F1: Einstellungen",
                        L"F1: Paramètres", L"F1: Configuración"}},
        {UsagePercentReal, {L" (%.0f%% in use)", L" (%.0f%% 사용 중)", L" (%.0f%% 使用中)", L" (%.0f%% 使用中)",
                            L" (%.0f%% aktiv)", L" (%.0f%% utilisé)", L" (%.0f%% en uso)"}},
        {UsagePercentInt, {L" (%d%% in use)", L" (%d%% 사용 중)", L" (%d%% 使用中)", L" (%d%% 使用中)",
                           L" (%d%% aktiv)", L" (%d%% utilisé)", L" (%d%% en uso)"}},
        {UnknownCpu, {L"Unknown CPU", L"알 수 없는 CPU", L"不明なCPU", L"未知 CPU", L"Unbekannte CPU",
                      L"CPU inconnu", L"CPU desconocida"}},
    };
    for (const Row& row : rows) {
        for (int language = 0; language < kUiLanguageCount; ++language)
            EXPECT_STREQ(UiText[row.key][language], row.texts[language]) << Where(language, row.key);
    }
    EXPECT_STREQ(UiText[InstallFailed][English],
                 L"Failed to install to System32 (error %lu).\nPlease try again with administrator privileges.");
    EXPECT_STREQ(UiText[SupportLine][English], L"If you enjoy Orbelle, please consider supporting development:");
}

class GetUiTextTest : public testing::Test {
protected:
    // The current language outlives a test, so without this a later test that expects English
    // would read the language set last.
    void TearDown() override { SetCurrentUiLanguage(English); }
};

TEST_F(GetUiTextTest, FollowsTheCurrentLanguage) {
    SetCurrentUiLanguage(German);
    EXPECT_STREQ(GetUiText(CancelButton), L"Abbrechen");
    SetCurrentUiLanguage(Korean);
    EXPECT_STREQ(GetUiText(SettingsHint), L"F1: 설정창");
}

TEST_F(GetUiTextTest, KeyOutsideTheTableGivesEmptyText) {
    // These are the first key past the end, one below zero and one far outside.
    for (int key : {kUiTextKeyCount, -1, 1000}) {
        ASSERT_NE(GetUiText(key), nullptr);
        EXPECT_STREQ(GetUiText(key), L"") << key;
    }
    // A valid key still finds its text after the bad ones. The comparison needs English as the
    // current language.
    EXPECT_STREQ(GetUiText(SupportLine), UiText[SupportLine][English]);
}

TEST_F(GetUiTextTest, LanguageOutsideTheTableReadsEnglish) {
    // The rows of fixed texts above hold seven entries, so languages run from 0 to 6 and 7 is the
    // first number past them.
    SetCurrentUiLanguage(static_cast<UiLanguage>(7));
    EXPECT_STREQ(GetUiText(CancelButton), L"Cancel");
    EXPECT_STREQ(LookUpText(UiText, -3, CancelButton), L"Cancel");
}

TEST(LookUpText, AbsentEntryFallsBackToEnglishForThatKeyOnly) {
    const wchar_t* table[kUiTextKeyCount][kUiLanguageCount];
    // Copies the table as one flat run of pointers. The texts themselves stay shared, and blanking
    // an entry below changes the copy alone.
    std::copy(&UiText[0][0], &UiText[0][0] + kUiTextKeyCount * kUiLanguageCount, &table[0][0]);
    table[CancelButton][Korean] = nullptr;

    EXPECT_STREQ(LookUpText(table, Korean, CancelButton), L"Cancel");
    EXPECT_STREQ(LookUpText(table, Korean, OkButton), L"확인");
    EXPECT_STREQ(LookUpText(table, Japanese, CancelButton), L"キャンセル");

    // With the English entry gone too, the fallback has nothing left to give and the answer is an
    // empty text, not a null pointer.
    table[CancelButton][English] = nullptr;
    EXPECT_STREQ(LookUpText(table, Korean, CancelButton), L"");
}

}  // namespace
}  // namespace wsse
