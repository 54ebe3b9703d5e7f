#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include "app/resource.h"
#include "engine/win32/config/engine_config.h"
#include "engine/win32/system/handle.h"
#include "tests/support/module_path.h"

namespace wsse::testing_support {

// The built screen saver loaded for its resources (the settings dialog's template), with the common
// controls the dialog uses registered; null when the module cannot be loaded.
inline UniqueModule LoadModuleForSettingsDialog() {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_LINK_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    return UniqueModule(LoadLibraryExW(ScreenSaverModulePath().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// A configuration like the product's under another name (the dialog's title is "<name> Settings"):
// overlay, clock and update check offered, the update check sent where nothing listens, so that it
// fails at once.
inline EngineConfig SettingsDialogConfig(const wchar_t* productName) {
    EngineConfig config;
    config.productName = productName;
    config.updateHost = L"localhost";
    config.updatePath = L"/";
    config.hasInfoOverlay = true;
    config.hasClock = true;
    config.hasUpdateCheck = true;
    config.settingsDialogId = IDD_SETTINGS;
    return config;
}

// Stands in for the web browser, registered for https in a throw-away prefix: adds the address it
// was given to file, one a line. Answers the exit code.
inline int RecordOpenedAddress(const wchar_t* file, const wchar_t* address) {
    FILE* out = _wfopen(file, L"a");
    if (!out) return 3;
    std::fprintf(out, "%ls\n", address);
    std::fclose(out);
    return 0;
}

}  // namespace wsse::testing_support
