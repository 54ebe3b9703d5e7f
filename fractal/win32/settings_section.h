#pragma once
#include <windows.h>

#include "engine/win32/dialog/settings_dialog_ids.h"
#include "fractal/content/fractal_settings.h"
#include "fractal/win32/settings_section_ids.h"

namespace fractal {

// The fractal content's section of the settings dialog: a title, the zoom-speed
// slider with its value label, the colour-style list and the deep-dives check
// box. The section is enabled only while the engine's "show content" check box
// is checked.

// Texts, title font, enabled state and the values of `settings`; then the
// section is laid out for its texts (settings_section_layout.h).
void InitSettingsSection(HWND dialog, const FractalSettings& settings);

// The check box toggling the section and the slider's live value label;
// true when the message was one of them.
bool HandleSettingsSectionMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The values the controls show. A list without a selection, or a slider that
// answers outside 1..10 (missing), keeps the value of `current`; so does a
// missing deep-dives box, and a present one is on only when checked.
FractalSettings ReadSettingsSection(HWND dialog, const FractalSettings& current);

// Control identifiers of the section and of the engine controls it reads.
namespace settings_controls {
constexpr int kIdZoomSpeed = IDC_ZOOM_SPEED;
constexpr int kIdZoomSpeedValue = IDC_ZOOM_SPEED_VALUE;
constexpr int kIdColorStyle = IDC_COLOR_STYLE;
constexpr int kIdShowContent = IDC_SHOW_CONTENT;        // the engine's check box
constexpr int kIdRenderingGroup = IDC_RENDERING_GROUP;  // the engine's bold group label, source of the title font
constexpr int kIdContentGroup = IDC_CONTENT_GROUP;
constexpr int kIdZoomSpeedLabel = IDC_ZOOM_SPEED_LABEL;
constexpr int kIdColorStyleLabel = IDC_COLOR_STYLE_LABEL;
constexpr int kIdDeepDives = IDC_DEEP_DIVES;
}  // namespace settings_controls

}  // namespace fractal
