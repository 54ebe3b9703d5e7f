/*
 * Moves the fractal settings into the dialog's controls and back. InitSettingsSection fills the
 * controls once, HandleSettingsSectionMessage keeps them consistent while the dialog is open, and
 * ReadSettingsSection collects the result. No values are held here in between: the controls
 * themselves carry the state.
 */
#include "fractal/win32/settings_section.h"

#include <commctrl.h>

#include "engine/text/text_format.h"
#include "fractal/frame/color_style.h"
#include "fractal/content/content_text.h"
#include "fractal/win32/settings_section_layout.h"

namespace fractal {

namespace {

using namespace settings_controls;

// The controls greyed together. The "show content" box is not among them, since it must stay
// usable to enable the section again.
constexpr int kSectionControls[] = {kIdContentGroup,    kIdZoomSpeedLabel, kIdZoomSpeed, kIdZoomSpeedValue,
                                    kIdColorStyleLabel, kIdColorStyle,     kIdDeepDives};
// The position in this list is the value of colorStyleMode: 0 selects AutoCycleName, 2
// ContourName. A new order would give stored settings another meaning.
constexpr ContentTextKey kStyleItems[] = {AutoCycleName, SmoothName, ContourName, StripeName, TiaName, ClassicName};

void EnableSection(HWND dialog, bool enabled) {
    for (int id : kSectionControls) EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

bool ShowContentChecked(HWND dialog) { return IsDlgButtonChecked(dialog, kIdShowContent) == BST_CHECKED; }

int SliderPosition(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageW(dialog, kIdZoomSpeed, TBM_GETPOS, 0, 0));
}

void ShowZoomSpeed(HWND dialog, int value) {
    wchar_t text[16];
    wsse::FormatInto(text, 16, L"%d", {value});
    SetDlgItemTextW(dialog, kIdZoomSpeedValue, text);
}

void CopyTitleFont(HWND dialog) {
    const LRESULT font = SendDlgItemMessageW(dialog, kIdRenderingGroup, WM_GETFONT, 0, 0);
    // A font of 0 means that the source label has none set or is missing; the title then keeps its
    // own.
    if (font) SendDlgItemMessageW(dialog, kIdContentGroup, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
}

void FillStyleList(HWND dialog, int selected) {
    // CB_ADDSTRING adds to what the list already holds, so a second call on the same dialog would
    // double the entries.
    for (ContentTextKey key : kStyleItems)
        SendDlgItemMessageW(dialog, kIdColorStyle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetContentText(key)));
    SendDlgItemMessageW(dialog, kIdColorStyle, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

}  // namespace

void InitSettingsSection(HWND dialog, const FractalSettings& settings) {
    SetDlgItemTextW(dialog, kIdContentGroup, GetContentText(AnimationSection));
    SetDlgItemTextW(dialog, kIdZoomSpeedLabel, GetContentText(ZoomSpeedLabel));
    SetDlgItemTextW(dialog, kIdColorStyleLabel, GetContentText(ColorStyleLabel));
    SetDlgItemTextW(dialog, kIdDeepDives, GetContentText(DeepDivesLabel));
    CopyTitleFont(dialog);
    if (!ShowContentChecked(dialog)) EnableSection(dialog, false);
    // The range goes first, because a trackbar keeps its position within the range it has at that
    // moment.
    SendDlgItemMessageW(dialog, kIdZoomSpeed, TBM_SETRANGE, TRUE, MAKELPARAM(kMinZoomSpeed, kMaxZoomSpeed));
    SendDlgItemMessageW(dialog, kIdZoomSpeed, TBM_SETPOS, TRUE, settings.zoomSpeed);
    ShowZoomSpeed(dialog, settings.zoomSpeed);
    FillStyleList(dialog, settings.colorStyleMode);
    CheckDlgButton(dialog, kIdDeepDives, settings.deepDives ? BST_CHECKED : BST_UNCHECKED);
    FitSettingsSection(dialog);
}

bool HandleSettingsSectionMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kIdShowContent) {
        EnableSection(dialog, ShowContentChecked(dialog));
        return true;
    }
    if (message == WM_DPICHANGED) {
        // The dialog has made its fonts again and put every control back where the template has it.
        CopyTitleFont(dialog);
        FitSettingsSection(dialog);
        return true;
    }
    // For a trackbar lParam is its window handle, so scrolling by another control falls through to
    // the false below.
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, kIdZoomSpeed)) {
        // The label follows the slider while it is dragged; nothing is stored before OK.
        ShowZoomSpeed(dialog, SliderPosition(dialog));
        return true;
    }
    return false;
}

FractalSettings ReadSettingsSection(HWND dialog, const FractalSettings& current) {
    // Starting from the current values carries over whatever the controls cannot answer for.
    FractalSettings settings = current;
    const int speed = SliderPosition(dialog);
    // A missing slider answers 0, which is below the minimum of 1, so a current speed of 5 would
    // stay 5.
    if (speed >= kMinZoomSpeed && speed <= kMaxZoomSpeed) settings.zoomSpeed = speed;
    const LRESULT style = SendDlgItemMessageW(dialog, kIdColorStyle, CB_GETCURSEL, 0, 0);
    // CB_ERR (no selection) would otherwise be saved as a style of -1.
    if (IsColorStyleMode(style)) settings.colorStyleMode = static_cast<int32_t>(style);
    // The handle is tested first because a missing box would also answer 0, the same as an
    // unchecked one, and turn the dives off.
    if (HWND deepDives = GetDlgItem(dialog, kIdDeepDives))
        settings.deepDives = SendMessageW(deepDives, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return settings;
}

}  // namespace fractal
