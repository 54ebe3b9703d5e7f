#pragma once
#include <windows.h>

#include "fractal/fractal_settings.h"

namespace fractal {

// The fractal content's section of the settings dialog: a title, the zoom-speed
// slider with its value label, and the colour-style list. The section is
// enabled only while the engine's "show content" check box is checked.

// Texts, title font, enabled state and the values of `settings`.
void InitSettingsSection(HWND dialog, const FractalSettings& settings);

// The check box toggling the section and the slider's live value label;
// true when the message was one of them.
bool HandleSettingsSectionMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The values the controls show. A list without a selection, or a slider that
// answers outside 1..10 (missing), keeps the value of `current`.
FractalSettings ReadSettingsSection(HWND dialog, const FractalSettings& current);

// Control identifiers of the section and of the engine controls it reads.
namespace settings_controls {
constexpr int kIdZoomSpeed = 1003;
constexpr int kIdZoomSpeedValue = 1005;
constexpr int kIdColorStyle = 1007;
constexpr int kIdShowContent = 1013;     // the engine's check box
constexpr int kIdRenderingGroup = 1020;  // the engine's bold group label, source of the title font
constexpr int kIdContentGroup = 1021;
constexpr int kIdZoomSpeedLabel = 1024;
constexpr int kIdColorStyleLabel = 1025;
}  // namespace settings_controls

}  // namespace fractal
