#include <windows.h>

#include <memory>

#include "app/orbelle_config.h"
#include "engine/win32/screen_saver_engine.h"
#include "fractal/win32/fractal_content.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The content outlives every window of the engine; it goes only after Run returns.
    auto content = std::make_unique<fractal::FractalContent>();
    wsse::ScreenSaverEngine engine(MakeOrbelleConfig(content.get()));
    return engine.Run(instance);
}
