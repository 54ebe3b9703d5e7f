/*
 * Picks the interface language from POSIX-style locale settings: MessagesLocale chooses the string
 * and LanguageForLocale maps its language code, with English for anything unlisted.
 */
#include "engine/locale_language.h"

namespace wsse {

UiLanguage LanguageForLocale(std::string_view localeName) {
    // "de_AT.UTF-8" gives "de"; without a separator, npos keeps the whole name.
    const std::string_view code = localeName.substr(0, localeName.find_first_of("_.@"));
    struct Entry {
        std::string_view code;
        UiLanguage language;
    };
    static constexpr Entry kLanguages[] = {{"ko", Korean}, {"ja", Japanese}, {"zh", Chinese},
                                           {"de", German}, {"fr", French},   {"es", Spanish}};
    for (const Entry& entry : kLanguages) {
        if (code == entry.code) return entry.language;
    }
    return English;
}

std::string_view MessagesLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        // An empty variable counts as unset.
        if (value && *value) return value;
    }
    return {};
}

}  // namespace wsse
