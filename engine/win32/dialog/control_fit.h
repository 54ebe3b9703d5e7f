#pragma once
#include <windows.h>

#include <string>

#include "engine/dialog/dialog_layout.h"
#include "engine/win32/system/handle.h"

namespace wsse {

// What a dialog laid out at run time needs of its controls: what their texts
// need, where they are, and moving them.

// Measures texts as a control draws them: with the control's own font (the
// default GUI font when it has none) and with DrawTextW, as statics and
// buttons do.
class ControlTextMeasure {
public:
    explicit ControlTextMeasure(HWND control);
    ControlTextMeasure(const ControlTextMeasure&) = delete;
    ControlTextMeasure& operator=(const ControlTextMeasure&) = delete;

    SIZE OneLine(const std::wstring& text) const;
    // Height of the text wrapped at word breaks to width, as a static wraps it.
    int WrappedHeight(const std::wstring& text, int width) const;
    // The narrowest width at which the text wraps onto at most two lines.
    int TwoLineWidth(const std::wstring& text) const;

private:
    WindowDc dc_;
    SelectScope font_;
};

std::wstring ControlText(HWND control);

// The width a control needs to show its text whole on one line: the text
// alone for a static, plus the check mark for a check box, plus the frame and
// the usual margins for a push button.
int NeededTextWidth(HWND control);

// A control's rectangle in its dialog's client coordinates.
LayoutBox ControlBox(HWND control);

// Moves and sizes a control without repainting it. A drop-down list keeps the
// height of its open list.
void PlaceControl(HWND control, const LayoutBox& box);

// Makes a dialog's window wider and taller (negative: narrower, shorter), around its centre or
// from its top left corner.
void GrowDialog(HWND dialog, int wider, int taller, bool keepCentre);

// Dialog units across, in pixels of the dialog font it is laid out with (engine/win32/dialog/dpi.h).
int DialogUnitsAcross(HWND dialog, int units);

}  // namespace wsse
