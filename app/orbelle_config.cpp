/*
 * Fills in the one EngineConfig that wWinMain builds the engine from: product names, settings key,
 * update source, feature switches and the drawing content.
 */
#include "app/orbelle_config.h"

#include "app/resource.h"

wsse::EngineConfig MakeOrbelleConfig(wsse::IScreenSaverContent* content) {
    wsse::EngineConfig config;
    config.scrFileName = L"Orbelle.scr";
    config.productName = L"Orbelle";
    config.otherScrFileName = L"OrbelleLite.scr";
    config.otherProductName = L"Orbelle Lite";
    config.settingsKey = L"Software\\Orbelle";
    config.updateHost = L"api.github.com";
    config.updatePath = L"/repos/tallowmere/orbelle-screensaver/releases/latest";
    config.userAgent = L"Orbelle/1.0";
    config.hasInfoOverlay = true;
    config.hasClock = true;
    config.hasGpuRenderer = false;
    config.hasUpdateCheck = true;
    config.settingsDialogId = IDD_SETTINGS;
    // Only the raw pointer is kept: wWinMain owns the object and declares it before the engine, so
    // it is destroyed after it.
    config.content = content;
    config.settings = wsse::EngineSettings{false, true, true, true};
    config.silent = false;
    config.emulatedMonitorCount = 0;
    return config;
}
