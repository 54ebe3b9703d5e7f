#pragma once
#include <windows.h>

#include "engine/settings/engine_settings.h"
#include "engine/win32/config/content.h"
#include "engine/win32/config/engine_config.h"

namespace wsse {

// Runs the modal settings dialog (template config.settingsDialogId). It edits
// settings in place and writes them, and lets the content apply and save its
// section, only on OK. True when the dialog ended with OK.
bool ShowSettingsDialog(HINSTANCE instance, HWND owner, const EngineConfig& config, EngineSettings& settings,
                        IScreenSaverContent* content);

}  // namespace wsse
