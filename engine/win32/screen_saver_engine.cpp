/*
 * Decides from the command line what the process does and returns its exit code. Run first
 * prepares the process, language and settings, then tries installing, uninstalling and the
 * installer prompt, and last chooses between the full-screen run, the preview and the settings
 * dialog. The modes share config_, the engine's own copy, which Run completes with the stored
 * settings and the switches.
 */
#include "engine/win32/screen_saver_engine.h"

#include <commctrl.h>
#include <shlwapi.h>

#include "engine/run/command_line.h"
#include "engine/settings/engine_settings.h"
#include "engine/text/text_format.h"
#include "engine/text/ui_language.h"
#include "engine/win32/dialog/dpi.h"
#include "engine/win32/run/full_screen_run.h"
#include "engine/win32/install/installer.h"
#include "engine/win32/system/registry_store.h"
#include "engine/win32/run/run_preview.h"
#include "engine/win32/run/screenshot_files.h"
#include "engine/win32/dialog/settings_dialog.h"

namespace wsse {

namespace {

bool ModuleIsExe() {
    wchar_t path[kPathCapacity] = {};
    // A null module means the process's executable, so this tells a file started as .exe from the
    // same program under another extension such as .scr. Case does not matter.
    GetModuleFileNameW(nullptr, path, kPathCapacity);
    return lstrcmpiW(PathFindExtensionW(path), L".exe") == 0;
}

}  // namespace

int ScreenSaverEngine::Run(HINSTANCE instance) {
    // Comes before any window is created or screen size read, as both depend on the process's DPI
    // awareness.
    MakeProcessDpiAware();
    const wchar_t* arguments = SkipProgramName(GetCommandLineW());
    SetCurrentUiLanguage(ChooseUiLanguage(arguments, GetUserDefaultUILanguage()));
    // The key path is set before the store is created and the settings are read.
    SetSettingsKeyPath(config_.settingsKey);
    if (HasSilentSwitch(arguments)) config_.silent = true;

    RegistryStore store;
    LoadEngineSettings(store, config_.settings);
    if (config_.content) config_.content->LoadSettings();

    if (IsInstallSwitch(arguments)) return InstallScreenSaver(config_, HasFilesOnlySwitch(arguments));
    if (IsUninstallSwitch(arguments)) return UninstallScreenSaver(config_, HasFilesOnlySwitch(arguments));
    // Without arguments an .exe offers the installer, whereas a file with another extension goes
    // on to ParseRunMode with the empty text.
    if (*arguments == L'\0' && ModuleIsExe()) return ShowInstallerPrompt(instance, config_);

    // Needed before the mode is chosen, because RunsFullScreen takes the count into account.
    config_.emulatedMonitorCount = ParseEmulatedMonitorCount(arguments);

    uint64_t handle = 0;
    RunMode mode = ParseRunMode(arguments, handle);
    ScreenshotConfig screenshots{};
    bool screenshotMode = ParseScreenshotOption(arguments, screenshots);
    if (screenshotMode) PrepareScreenshotFolders(screenshots);

    if (RunsFullScreen(mode, config_.emulatedMonitorCount))
        return RunScreenSaver(instance, screenshotMode ? &screenshots : nullptr);
    // The handle is parsed as 64 bits and narrowed to the size of a pointer first, which matters
    // in a 32-bit build.
    if (mode == RunMode::Preview) return RunPreview(instance, reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)));
    return RunSettings(instance);
}

void ScreenSaverEngine::PrepareScreenshotFolders(ScreenshotConfig& screenshots) const {
    if (screenshots.folder[0]) {
        // Creates just the last level of a folder given on the command line; its parent has to
        // exist.
        CreateDirectoryW(screenshots.folder, nullptr);
        return;
    }
    DefaultScreenshotFolder(config_.productName, screenshots.folder, kPathCapacity);
}

int ScreenSaverEngine::RunScreenSaver(HINSTANCE instance, const ScreenshotConfig* screenshots) {
    if (!config_.content) return 1;
    FullScreenRun run(config_, screenshots);
    return run.Run(instance);
}

int ScreenSaverEngine::RunPreview(HINSTANCE instance, HWND parent) {
    return RunPreviewWindow(instance, parent, config_.content, config_.settings.ForceCPU);
}

int ScreenSaverEngine::RunSettings(HINSTANCE instance) {
    // Registers the bar controls, trackbars among them. A dialog whose template names an
    // unregistered class cannot be created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    ShowSettingsDialog(instance, nullptr, config_, config_.settings, config_.content);
    // OK and Cancel both count as a normal end.
    return 0;
}

}  // namespace wsse
