#pragma once
#include <windows.h>

#include "engine/run/command_line.h"
#include "engine/win32/config/engine_config.h"

namespace wsse {

// Runs exactly one mode of the screen saver for the process command line and
// returns the process exit code (0 normal end, 1 the mode could not start).
class ScreenSaverEngine {
public:
    explicit ScreenSaverEngine(const EngineConfig& config) : config_(config) {}

    int Run(HINSTANCE instance);

private:
    int RunScreenSaver(HINSTANCE instance, const ScreenshotConfig* screenshots);
    int RunPreview(HINSTANCE instance, HWND parent);
    int RunSettings(HINSTANCE instance);
    void PrepareScreenshotFolders(ScreenshotConfig& screenshots) const;

    EngineConfig config_;
};

}  // namespace wsse
