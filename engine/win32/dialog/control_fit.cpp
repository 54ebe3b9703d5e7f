/*
 * Measures the texts of a dialog's controls and moves the controls, so that a layout made at run
 * time can fit its texts. Text sizes come from DrawTextW in the control's own font; buttons then
 * add room in dialog units, which follow the dialog's font. Boxes are in the dialog's client
 * pixels both ways, so one read by ControlBox can go back through PlaceControl.
 */
#include "engine/win32/dialog/control_fit.h"

#include <algorithm>

#include "engine/win32/dialog/dpi.h"

namespace wsse {

namespace {

HGDIOBJ FontOf(HWND control) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT);
}

bool IsClass(HWND control, const wchar_t* name) {
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    return lstrcmpiW(className, name) == 0;
}

// Button types are numbers rather than single bits, so the masked style is compared whole. It has
// meaning for the Button class alone, which NeededTextWidth tests first.
bool IsCheckBox(HWND control) {
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
           type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

}  // namespace

// The DC is declared before the font selection: members are destroyed in reverse, so the old font
// goes back before the DC is released.
ControlTextMeasure::ControlTextMeasure(HWND control) : dc_(control), font_(dc_.Get(), FontOf(control)) {}

SIZE ControlTextMeasure::OneLine(const std::wstring& text) const {
    RECT rect{0, 0, 0, 0};
    DrawTextW(dc_.Get(), text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

int ControlTextMeasure::WrappedHeight(const std::wstring& text, int width) const {
    RECT rect{0, 0, width, 0};
    DrawTextW(dc_.Get(), text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    return rect.bottom - rect.top;
}

int ControlTextMeasure::TwoLineWidth(const std::wstring& text) const {
    const SIZE line = OneLine(text);
    // Where the words break is not monotonic in general, but near enough for a search between
    // half the line (the best a break can do) and the whole line.
    int narrow = line.cx / 2, wide = line.cx;
    while (narrow < wide) {
        const int middle = (narrow + wide) / 2;
        if (WrappedHeight(text, middle) <= 2 * line.cy) wide = middle;
        else narrow = middle + 1;
    }
    return wide;
}

std::wstring ControlText(HWND control) {
    // The extra character is for the terminator. The reported length may exceed the real one, so
    // the count copied sets the final size.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

int NeededTextWidth(HWND control) {
    const std::wstring text = ControlText(control);
    const int width = ControlTextMeasure(control).OneLine(text).cx;
    if (!IsClass(control, L"Button")) return width;
    HWND dialog = GetParent(control);
    if (IsCheckBox(control)) return width + CheckBoxGlyphWidth(control, WindowDpi(control)) + DialogUnitsAcross(dialog, 4);
    return width + DialogUnitsAcross(dialog, 10);  // a push button: frame and margins, five units a side
}

LayoutBox ControlBox(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void PlaceControl(HWND control, const LayoutBox& box) {
    int height = box.Height();
    if (IsClass(control, L"ComboBox")) {
        // A combo box's window height is the height of its open list.
        RECT open{};
        if (SendMessageW(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&open)))
            height = std::max(height, static_cast<int>(open.bottom - open.top));
    }
    MoveWindow(control, box.left, box.top, box.Width(), height, FALSE);
}

void GrowDialog(HWND dialog, int wider, int taller, bool keepCentre) {
    RECT window{};
    GetWindowRect(dialog, &window);
    const UINT keepPlace = keepCentre ? 0 : SWP_NOMOVE;
    // Growing by 40 around the centre moves the left edge 20 pixels left and the right edge 20
    // right.
    SetWindowPos(dialog, nullptr, window.left - (keepCentre ? wider / 2 : 0), window.top - (keepCentre ? taller / 2 : 0),
                 window.right - window.left + wider, window.bottom - window.top + taller,
                 keepPlace | SWP_NOZORDER | SWP_NOACTIVATE);
}

int DialogUnitsAcross(HWND dialog, int units) {
    return DialogUnitsToPixels({0, 0, units, 0}, BaseUnitsOf(dialog)).right;
}

}  // namespace wsse
