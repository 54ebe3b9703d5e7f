#include "engine/win32/installer.h"

namespace wsse {

// Installation is not available in this build yet: the modes answer that they
// could not start, without touching the system.

int RelaunchElevated(const EngineConfig&, const wchar_t*) { return -1; }

int InstallScreenSaver(const EngineConfig&) { return 1; }

int UninstallScreenSaver(const EngineConfig&) { return 1; }

int ShowInstallerPrompt(HINSTANCE, const EngineConfig&) { return 1; }

}  // namespace wsse
