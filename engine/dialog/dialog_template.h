#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/dialog/dialog_layout.h"

namespace wsse {

// What an extended dialog template (the resource a DIALOGEX statement makes)
// says about sizes: the dialog's font and client size and every control's
// rectangle, all in dialog units. A dialog that moves to a monitor of another
// DPI is laid out again from these, never from pixels of the old DPI.
struct DialogTemplateItem {
    int id = 0;
    LayoutBox units;  // left, top, right, bottom in dialog units
};

struct DialogTemplate {
    int width = 0, height = 0;  // client area, dialog units
    int pointSize = 0;          // 0: the template names no font
    int weight = 0;
    bool italic = false;
    int charset = 0;
    std::u16string typeface;
    std::vector<DialogTemplateItem> items;  // in the template's order
};

// Reads an extended template; nothing when the bytes are not one or end too early.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes);

// The average character width and the height of the dialog's font, in pixels.
struct DialogBaseUnits {
    int x = 0, y = 0;
};

// Dialog units to pixels as MapDialogRect maps them: x by a quarter of the average character
// width, y by an eighth of the font's height, each edge rounded to the nearest pixel.
LayoutBox DialogUnitsToPixels(const LayoutBox& units, DialogBaseUnits base);

// A control's rectangle in pixels as the dialog manager creates it: its origin and its size
// mapped each on its own, so a control is as wide wherever it stands.
LayoutBox ControlUnitsToPixels(const LayoutBox& units, DialogBaseUnits base);

// The average character width Windows takes for dialog units, from the width of the 52 letters
// A-Z and a-z.
int AverageCharWidth(int widthOfAllLetters);

}  // namespace wsse
