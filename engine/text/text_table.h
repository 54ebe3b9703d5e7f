#pragma once
#include <cstdint>

#include "engine/text/ui_language.h"

namespace wsse {

// Texts in every UI language: one row per key, the languages side by side in
// UiLanguage order, so that a text in the wrong place shows in review.
template <int32_t KeyCount>
using TextTable = const wchar_t* const[KeyCount][kUiLanguageCount];

// The text of a key in a language. A language outside the table reads English,
// an absent (null) entry reads the English entry of the same key, and a key
// outside the table gives the empty string; never null.
template <int32_t KeyCount>
const wchar_t* LookUpText(const TextTable<KeyCount>& table, int32_t language, int32_t key) {
    if (key < 0 || key >= KeyCount) return L"";
    const wchar_t* text = table[key][LanguageRow(language)];
    if (!text) text = table[key][English];
    return text ? text : L"";
}

}  // namespace wsse
