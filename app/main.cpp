#include <windows.h>

#include <memory>

#include "app/orbelle_config.h"
#include "engine/win32/screen_saver_engine.h"
#include "engine/win32/system/system_library.h"
#include "fractal/deep/mpfr/dive_search.h"
#include "fractal/win32/fractal_content.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL by name: no copy planted beside this file
    // (a Downloads folder, say, from where the installer runs elevated) may load.
    wsse::LoadLibrariesFromSystemFolderOnly();
    // The content outlives every window of the engine; it goes only after Run returns.
    auto content = std::make_unique<fractal::FractalContent>(fractal::deep::SearchDive);
    wsse::ScreenSaverEngine engine(MakeOrbelleConfig(content.get()));
    return engine.Run(instance);
}
