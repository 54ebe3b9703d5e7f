/*
 * Shows the install dialog and carries out the choice made in it. ShowInstallerPrompt resolves the
 * paths, checks which editions' files exist, has the texts chosen from that and from the versions,
 * then runs the task dialog. Install and Uninstall close the dialog and are acted on after it
 * returns, while Preview is handled in the callback with the dialog still open.
 */
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <optional>
#include <string>

#include "engine/install/install_situation.h"
#include "engine/text/text_format.h"
#include "engine/text/ui_text.h"
#include "engine/win32/system/file_version_reader.h"
#include "engine/win32/install/installer.h"
#include "engine/win32/install/system_folder_paths.h"

namespace wsse {

namespace {

// The values stay clear of the standard IDs such as IDCANCEL (2), which the dialog also reports as
// a pressed button.
enum PromptButton : int { InstallButton = 1001, PreviewButton = 1002, UninstallButton = 1003 };

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

std::wstring VersionText(const FileVersion& v) {
    return FormatText(L"%u.%u.%u", {unsigned{v.major}, unsigned{v.minor}, unsigned{v.build}});
}

// A file's version, 0.0.0 when it cannot be read.
FileVersion VersionOrZero(const wchar_t* path) {
    FileVersion version;
    ReadFileVersion(path, version);
    return version;
}

struct PromptTexts {
    wchar_t content[512] = {};
    wchar_t action[256] = {};
};

PromptTexts FormatPromptTexts(const EngineConfig& config, const SystemFolderPaths& paths, bool otherInstalled,
                              bool thisInstalled) {
    std::optional<FileVersion> installed;
    // Only a missing file leaves this empty. A file that exists without a readable version counts
    // as 0.0.0, so it is still treated as installed.
    if (thisInstalled) installed = VersionOrZero(paths.installed);
    InstallSituation situation = ChooseInstallSituation(otherInstalled, installed, VersionOrZero(paths.module));
    InstallPromptKeys keys = PromptKeysFor(situation);

    PromptTexts texts;
    if (situation == InstallSituation::OtherEditionInstalled) {
        std::wstring otherVersion = VersionText(VersionOrZero(paths.otherEdition));
        FormatInto(texts.content, 512, GetUiText(keys.prompt),
                   {config.otherProductName, otherVersion.c_str(), config.productName});
        FormatInto(texts.action, 256, GetUiText(keys.command), {config.otherProductName, config.productName});
    } else {
        std::wstring installedVersion = installed ? VersionText(*installed) : std::wstring();
        FormatInto(texts.content, 512, GetUiText(keys.prompt), {installedVersion.c_str()});
        FormatInto(texts.action, 256, GetUiText(keys.command), {});
    }
    return texts;
}

TaskDialogIndirectFunction FindTaskDialog() {
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    // Loaded by bare name, so the activation context can direct the request to version 6.
    if (!controls) controls = LoadLibraryW(L"comctl32.dll");  // stays loaded for the process
    if (!controls) return nullptr;
    // By name: only version 6 exports it, and an ordinal could name another function elsewhere.
    FARPROC found = GetProcAddress(controls, "TaskDialogIndirect");
    return reinterpret_cast<TaskDialogIndirectFunction>(reinterpret_cast<void*>(found));
}

}  // namespace

// Preview starts a separate full-screen run and keeps the prompt open; every other
// button closes the dialog.
HRESULT CALLBACK InstallerPromptCallback(HWND, UINT notification, WPARAM wParam, LPARAM, LONG_PTR) {
    // S_OK lets the dialog go on as usual, which for a button click means closing.
    if (notification != TDN_BUTTON_CLICKED || wParam != PreviewButton) return S_OK;
    wchar_t path[kPathCapacity] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, kPathCapacity);
    // A cut path would start another file.
    if (length > 0 && length < static_cast<DWORD>(kPathCapacity))
        ShellExecuteW(nullptr, nullptr, path, L"/s", nullptr, SW_SHOWNORMAL);
    return S_FALSE;
}

int ShowInstallerPrompt(HINSTANCE instance, const EngineConfig& config) {
    SystemFolderPaths paths(config);
    // Without whole paths nothing can be found installed, nor installed.
    if (!paths.Complete()) return ReportInstallFailure(config, paths.error);
    bool thisInstalled = PathFileExistsW(paths.installed);
    // The path is tested only when there is another edition to look for.
    bool otherInstalled = paths.HasOtherEdition() && PathFileExistsW(paths.otherEdition);
    // The dialog structure keeps bare pointers into these buffers, so they must live until the
    // task dialog has returned.
    PromptTexts texts = FormatPromptTexts(config, paths, otherInstalled, thisInstalled);

    const TASKDIALOG_BUTTON buttons[] = {
        {InstallButton, texts.action},
        {PreviewButton, GetUiText(PreviewCommand)},
        {UninstallButton, GetUiText(UninstallCommand)},
    };
    TASKDIALOGCONFIG dialog{};
    dialog.cbSize = sizeof dialog;
    dialog.hInstance = instance;
    // Cancellation has to be allowed explicitly, because none of the buttons is a Cancel button;
    // with it, Esc and the close box work.
    dialog.dwFlags = TDF_USE_COMMAND_LINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    dialog.pszWindowTitle = config.productName;
    dialog.pszMainIcon = TD_INFORMATION_ICON;
    dialog.pszMainInstruction = config.productName;
    dialog.pszContent = texts.content;
    dialog.pButtons = buttons;
    // Uninstall is last in the array, so a count of 2 hides it when neither edition is installed.
    dialog.cButtons = thisInstalled || otherInstalled ? 3 : 2;
    dialog.nDefaultButton = InstallButton;
    dialog.pfCallback = InstallerPromptCallback;

    TaskDialogIndirectFunction taskDialog = FindTaskDialog();
    int pressed = 0;
    // A dialog that cannot be shown gives exit code 1, and nothing is installed or removed.
    if (!taskDialog || FAILED(taskDialog(&dialog, &pressed, nullptr, nullptr))) return 1;
    if (pressed == InstallButton) return InstallScreenSaver(config);
    if (pressed == UninstallButton) return UninstallScreenSaver(config);
    // Reached when the dialog was cancelled: pressed is then IDCANCEL, which counts as success.
    // Preview never gets here, since its click does not close the dialog.
    return 0;
}

}  // namespace wsse
