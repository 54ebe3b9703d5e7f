/*
 * Starts a full-screen run with the engine's configuration and returns its exit code, or 1 without
 * content.
 */
#include "engine/win32/full_screen_run.h"
#include "engine/win32/screen_saver_engine.h"

namespace wsse {

int ScreenSaverEngine::RunScreenSaver(HINSTANCE instance, const ScreenshotConfig* screenshots) {
    if (!config_.content) return 1;
    FullScreenRun run(config_, screenshots);
    return run.Run(instance);
}

}  // namespace wsse
