#pragma once
#include <cstdint>

#include "engine/ui_language.h"

namespace fractal {

// Keys of the content's own per-language texts.
enum ContentTextKey : int32_t {
    AnimationSection = 0,
    ZoomSpeedLabel = 1,
    ColorStyleLabel = 2,
    AutoCycleName = 3,
    SmoothName = 4,
    ContourName = 5,
    StripeName = 6,
    TiaName = 7,
    ClassicName = 8,
    StatusFormat = 9,
};

constexpr int32_t kContentTextKeyCount = 10;

// Rows by UiLanguage, columns by key; an entry may be null (absent).
using ContentTextTable = const wchar_t* const[wsse::kUiLanguageCount][kContentTextKeyCount];

// The shipped texts.
const ContentTextTable& ContentText();

// The entry of a table for a language and key. A language outside 0..6 reads
// English, an absent entry falls back to English, a key outside 0..9 gives "".
const wchar_t* LookupContentText(const ContentTextTable& table, int32_t language, int32_t key);

// The shipped text of a key in the current UI language.
const wchar_t* GetContentText(int32_t key);

}  // namespace fractal
