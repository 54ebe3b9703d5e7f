#pragma once
#include <cstdint>

namespace wsse {

// The languages of the user interface, in table order.
enum UiLanguage : int32_t {
    English = 0,
    Korean = 1,
    Japanese = 2,
    Chinese = 3,
    German = 4,
    French = 5,
    Spanish = 6,
};

constexpr int32_t kUiLanguageCount = 7;

// The process-wide language, fixed once at start before any text is shown.
UiLanguage CurrentUiLanguage();
void SetCurrentUiLanguage(UiLanguage language);

// The language's two-letter code, as "/lang:" takes it ("en", "ko", ...); English for
// anything outside the table.
const wchar_t* UiLanguageCode(int32_t language);

// Row of a per-language table for a language value: anything outside 0..6 is English.
inline int32_t LanguageRow(int32_t language) {
    return language >= 0 && language < kUiLanguageCount ? language : English;
}

}  // namespace wsse
