#pragma once
#include <cstdint>

#include "engine/text/text_table.h"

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
    DeepDivesLabel = 10,
    DeepDiveStatus = 11,
};

constexpr int32_t kContentTextKeyCount = 12;

// One row per key, a column per language; an entry may be null (absent).
using ContentTextTable = wsse::TextTable<kContentTextKeyCount>;

// The shipped texts (looked up with wsse::LookUpText).
const ContentTextTable& ContentText();

// The shipped text of a key in the current UI language.
const wchar_t* GetContentText(int32_t key);

}  // namespace fractal
