/*
 * Chooses the UI language from environment strings the caller passes in: list entries and the
 * messages locale are both matched by KnownLanguage, whose empty result lets the list search go on
 * where LanguageForLocale settles on English.
 */
#include "engine/text/locale_language.h"

#include <optional>

namespace wsse {

namespace {

// One of the seven languages by the language code that starts a locale name.
std::optional<UiLanguage> KnownLanguage(std::string_view localeName) {
    // "zh_TW" is cut to "zh"; a name without a separator stays whole, since substr clamps npos.
    // The match is exact, so "DE" finds nothing.
    const std::string_view code = localeName.substr(0, localeName.find_first_of("_.@"));
    struct Entry {
        std::string_view code;
        UiLanguage language;
    };
    static constexpr Entry kLanguages[] = {{"en", English}, {"ko", Korean}, {"ja", Japanese}, {"zh", Chinese},
                                           {"de", German},  {"fr", French}, {"es", Spanish}};
    for (const Entry& entry : kLanguages) {
        if (code == entry.code) return entry.language;
    }
    return std::nullopt;
}

}  // namespace

UiLanguage LanguageForLocale(std::string_view localeName) { return KnownLanguage(localeName).value_or(English); }

std::string_view MessagesLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        // An empty string counts as unset too; the returned view points into the caller's string.
        if (value && *value) return value;
    }
    return {};
}

UiLanguage ChooseUiLanguage(const char* languageList, std::string_view messagesLocale) {
    const bool plainLocale = messagesLocale.empty() || messagesLocale == "C" || messagesLocale == "POSIX";
    if (languageList && !plainLocale) {
        std::string_view rest = languageList;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            // In "pt:de" the first entry is passed over and the second gives German.
            if (const std::optional<UiLanguage> known = KnownLanguage(rest.substr(0, colon))) return *known;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return LanguageForLocale(messagesLocale);
}

}  // namespace wsse
