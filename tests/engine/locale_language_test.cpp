/*
 * Checks how the interface language follows from POSIX locale settings. One function picks the
 * locale string from three variables by precedence, and the other turns such a string into a
 * language, with English as the fallback.
 */
#include "engine/locale_language.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

TEST(LocaleLanguage, TheLanguageCodePicksOneOfTheSeven) {
    const struct {
        const char* locale;
        UiLanguage language;
    } cases[] = {
        {"ko_KR.UTF-8", Korean}, {"ja_JP.UTF-8", Japanese}, {"zh_TW", Chinese},   {"de_AT.UTF-8@euro", German},
        {"fr", French},          {"es_MX.UTF-8", Spanish},  {"en_GB.UTF-8", English}, {"C", English},
        {"POSIX", English},      {"pt_BR.UTF-8", English},  {"", English},        {"dex_DE", English},
    };
    // "dex_DE" gives English because the whole code before the separator must match, not its first
    // two letters.
    for (const auto& c : cases) EXPECT_EQ(LanguageForLocale(c.locale), c.language) << c.locale;
}

TEST(LocaleLanguage, LcAllThenLcMessagesThenLang) {
    // An empty variable counts as unset, just like a null one.
    EXPECT_EQ(MessagesLocale("de_DE", "fr_FR", "es_ES"), "de_DE");
    EXPECT_EQ(MessagesLocale("", "fr_FR", "es_ES"), "fr_FR");
    EXPECT_EQ(MessagesLocale(nullptr, nullptr, "es_ES"), "es_ES");
    EXPECT_EQ(MessagesLocale(nullptr, "", nullptr), "");
}

}  // namespace
}  // namespace wsse
