#pragma once
#include <windows.h>

#include "engine/win32/config/engine_config.h"

namespace wsse {

// Self-installation into the system folder as the current user's screen saver, and its
// removal; exit codes. Without administrator rights only the files are handled by an
// elevated copy (run with "/filesonly" and the UI language), while the user's settings,
// messages and the control panel stay in this process (RunInstallOperation). With filesOnly, only that
// file part runs, in this process, and its exit code is returned (0,
// kDeletedAtRestartExitCode after an uninstall that left a file for the restart, or 1).
int InstallScreenSaver(const EngineConfig& config, bool filesOnly = false);
int UninstallScreenSaver(const EngineConfig& config, bool filesOnly = false);

// Tells that installing failed with the system's error code (even when silent); returns 1.
int ReportInstallFailure(const EngineConfig& config, unsigned long error);

// A message box in front of everything, captioned with the product's name; returns its answer.
int ShowTopmostMessage(const EngineConfig& config, const wchar_t* text, UINT type);

// The task dialog's notifications: Preview starts a full-screen run of this file in a
// process of its own and keeps the prompt open (S_FALSE); every other button closes it.
HRESULT CALLBACK InstallerPromptCallback(HWND dialog, UINT notification, WPARAM wParam, LPARAM lParam, LONG_PTR data);

// The task dialog offered when the file is started as a program without arguments.
int ShowInstallerPrompt(HINSTANCE instance, const EngineConfig& config);

}  // namespace wsse
