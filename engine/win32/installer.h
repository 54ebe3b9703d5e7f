#pragma once
#include <windows.h>

#include "engine/win32/engine_config.h"

namespace wsse {

// Starts an elevated copy of this program with the given arguments. Below 0
// when this process already runs elevated (the caller then does the work itself);
// 0 after starting the copy, 1 when it could not be started.
int RelaunchElevated(const EngineConfig& config, const wchar_t* arguments);

// Self-installation into the system folder, and its removal. Exit codes.
int InstallScreenSaver(const EngineConfig& config);
int UninstallScreenSaver(const EngineConfig& config);

// The task dialog offered when the file is started as a program without arguments.
int ShowInstallerPrompt(HINSTANCE instance, const EngineConfig& config);

}  // namespace wsse
