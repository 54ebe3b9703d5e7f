#pragma once
#include <string_view>

#include "engine/text/ui_language.h"

namespace wsse {

// The UI language of a POSIX locale name such as "de_DE.UTF-8" or "zh_TW":
// its language code picks one of the seven languages; anything else
// (including "C" and "POSIX") is English.
UiLanguage LanguageForLocale(std::string_view localeName);

// The locale that decides the language of messages: the first set of LC_ALL,
// LC_MESSAGES and LANG, as the C library takes them. Null values count as unset.
std::string_view MessagesLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The UI language for the environment. LANGUAGE, a colon-separated list of
// preferences ("fr_CA:de:en"), gives the first of its entries that is one of
// the seven languages; as with GNU gettext it counts only where a locale other
// than "C" or "POSIX" is set. Otherwise the messages locale decides.
UiLanguage ChooseUiLanguage(const char* languageList, std::string_view messagesLocale);

}  // namespace wsse
