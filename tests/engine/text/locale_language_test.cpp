/*
 * These tests follow the choice of interface language from locale variables to a UiLanguage.
 * MessagesLocale picks the variable that counts, LanguageForLocale maps its language code, and
 * ChooseUiLanguage lets a colon-separated preference list override that result.
 */
#include "engine/text/locale_language.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

// The whole code before the separator must match: "dex_DE" begins with "de" but falls back to
// English.
TEST(LocaleLanguage, TheLanguageCodePicksOneOfTheSeven) {
    const struct {
        const char* locale;
        UiLanguage language;
    } cases[] = {
        {"ko_KR.UTF-8", Korean}, {"ja_JP.UTF-8", Japanese}, {"zh_TW", Chinese},   {"de_AT.UTF-8@euro", German},
        {"fr", French},          {"es_MX.UTF-8", Spanish},  {"en_GB.UTF-8", English}, {"C", English},
        {"POSIX", English},      {"pt_BR.UTF-8", English},  {"", English},        {"dex_DE", English},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageForLocale(c.locale), c.language) << c.locale;
}

// An empty variable counts as unset, and with nothing set the result is an empty string, not null.
TEST(LocaleLanguage, LcAllThenLcMessagesThenLang) {
    EXPECT_EQ(MessagesLocale("de_DE", "fr_FR", "es_ES"), "de_DE");
    EXPECT_EQ(MessagesLocale("", "fr_FR", "es_ES"), "fr_FR");
    EXPECT_EQ(MessagesLocale(nullptr, nullptr, "es_ES"), "es_ES");
    EXPECT_EQ(MessagesLocale(nullptr, "", nullptr), "");
}

// An unsupported entry must be told apart from English: "pt_BR:pt:de" goes on to German, while
// "pt_BR:en:de" stops at English.
TEST(LocaleLanguage, LanguageListGivesTheFirstOfTheSevenUnderARealLocale) {
    const struct {
        const char* list;
        const char* locale;
        UiLanguage language;
    } cases[] = {
        {"fr_CA:de:en", "en_US.UTF-8", French},
        {"pt_BR:pt:de", "en_US.UTF-8", German},  // the first entry that is one of the seven
        {"pt_BR:en:de", "ko_KR.UTF-8", English},
        {"nl:pt", "ja_JP.UTF-8", Japanese},      // none of the seven: the locale decides
        {"::zh_TW:", "de_DE", Chinese},          // empty entries are passed over
        {"", "es_ES.UTF-8", Spanish},
        {nullptr, "es_ES.UTF-8", Spanish},
        {"de", "C", English},                    // as gettext: ignored under C and POSIX
        {"de", "POSIX", English},
        {"de", "", English},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseUiLanguage(c.list, c.locale), c.language) << (c.list ? c.list : "(unset)") << " " << c.locale;
    }
}

}  // namespace
}  // namespace wsse
