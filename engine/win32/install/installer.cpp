#include "engine/win32/install/installer.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/run/command_line.h"
#include "engine/install/elevated_run.h"
#include "engine/install/install_run.h"
#include "engine/install/screen_saver_registration.h"
#include "engine/text/text_format.h"
#include "engine/install/uninstall_outcome.h"
#include "engine/text/ui_text.h"
#include "engine/install/running_copies.h"
#include "engine/win32/install/install_rights.h"
#include "engine/win32/install/own_image_copy.h"
#include "engine/win32/install/running_copy_search.h"
#include "engine/win32/install/system_folder_paths.h"
#include "engine/win32/system/file_version_reader.h"
#include "engine/win32/system/handle.h"

namespace wsse {

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kScreenSaverValue[] = L"SCRNSAVE.EXE";
// How long an install waits, in all, for the running copies it ends.
constexpr ULONGLONG kEndInstancesMilliseconds = 5000;

// 0, or the error of the last call; some calls fail without setting one.
unsigned long LastErrorOr(unsigned long fallback) {
    const unsigned long error = GetLastError();
    return error != ERROR_SUCCESS ? error : fallback;
}

unsigned long SetScreenSaverActive(bool active) {
    SetLastError(ERROR_SUCCESS);
    if (SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, active, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE))
        return ERROR_SUCCESS;
    return LastErrorOr(ERROR_CAN_NOT_COMPLETE);
}

unsigned long WriteTextValue(HKEY key, const wchar_t* name, const wchar_t* text) {
    DWORD bytes = static_cast<DWORD>((lstrlenW(text) + 1) * sizeof(wchar_t));
    return static_cast<unsigned long>(
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes));
}

unsigned long RegisterScreenSaver(const wchar_t* installedPath) {
    HKEY raw = nullptr;
    if (const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                               &raw, nullptr))
        return static_cast<unsigned long>(status);
    UniqueKey desktop(raw);
    if (const unsigned long error = WriteTextValue(desktop.Get(), kScreenSaverValue, installedPath)) return error;
    return WriteTextValue(desktop.Get(), L"ScreenSaveActive", L"1");
}

// The registered path as the system would open it: variables expanded, an 8.3 name in
// its long form (when the file exists). Empty when the expansion does not fit.
std::wstring CanonicalScreenSaverPath(const wchar_t* registered) {
    wchar_t expanded[kPathCapacity] = {};
    DWORD length = ExpandEnvironmentStringsW(registered, expanded, kPathCapacity);
    if (length == 0 || length > static_cast<DWORD>(kPathCapacity)) return {};
    wchar_t longPath[kPathCapacity] = {};
    length = GetLongPathNameW(expanded, longPath, kPathCapacity);
    if (length > 0 && length < static_cast<DWORD>(kPathCapacity)) return longPath;
    return expanded;  // no such file, or its long form does not fit: the name as written
}

// The screen-saver choice (SCRNSAVE.EXE) when it names this product's file or the other
// edition's, as the system would open it; empty when another product's (or none) is chosen.
std::wstring OwnRegisteredScreenSaver(HKEY desktop, const EngineConfig& config) {
    // A whole path of 260 units, and one more that stays zero whatever the value holds.
    wchar_t current[kPathCapacity + 1] = {};
    DWORD bytes = kPathCapacity * sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(desktop, kScreenSaverValue, nullptr, &type, reinterpret_cast<BYTE*>(current), &bytes) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    std::wstring path = CanonicalScreenSaverPath(current);
    if (!IsOwnScreenSaver(path, config.scrFileName, config.otherScrFileName)) return {};
    return path;
}

// Removes the screen-saver choice when it names this product's file (or the other
// edition's) and, with onlyWhenMissing, only when that file no longer exists; another
// product's screen saver stays registered. Whether it was removed, and the error of a
// removal that failed.
bool UnregisterScreenSaver(const EngineConfig& config, bool onlyWhenMissing, unsigned long& error) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &raw) != ERROR_SUCCESS)
        return false;
    UniqueKey desktop(raw);
    const std::wstring registered = OwnRegisteredScreenSaver(desktop.Get(), config);
    if (registered.empty() || (onlyWhenMissing && PathFileExistsW(registered.c_str()))) return false;
    const LSTATUS status = RegDeleteValueW(desktop.Get(), kScreenSaverValue);
    if (status == ERROR_SUCCESS) return true;
    error = static_cast<unsigned long>(status);
    return false;
}

// Runs this file elevated with the arguments and waits for it to end, so its exit code
// (set only for ElevatedLaunch::Finished) reaches this run.
ElevatedLaunch RunElevatedCopy(const std::wstring& arguments, unsigned long& exitCode) {
    wchar_t path[kPathCapacity] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, kPathCapacity);
    // A cut path would name another file.
    if (length == 0 || length >= static_cast<DWORD>(kPathCapacity)) return ElevatedLaunch::Failed;
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    // The file is opened through the class of programs, not its own type's: the verb
    // "runas" belongs to a file type, and the .scr type may not have it, or may take the
    // file as a screen saver to show (which ends with 0, as if the files were installed).
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_CLASSNAME;
    execute.lpClass = L"exefile";
    execute.lpVerb = L"runas";
    execute.lpFile = path;
    execute.lpParameters = arguments.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute))
        return GetLastError() == ERROR_CANCELLED ? ElevatedLaunch::Cancelled : ElevatedLaunch::Failed;
    // Without a process handle (the shell handed the request on) there is no exit code to wait for.
    if (!execute.hProcess) return ElevatedLaunch::Failed;
    UniqueHandle process(execute.hProcess);
    DWORD code = 0;
    if (WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process.Get(), &code))
        return ElevatedLaunch::Failed;
    exitCode = code;
    return ElevatedLaunch::Finished;
}

// Deletes a file, once more after a second when it is still held; true when it is gone.
bool DeleteWithRetry(const wchar_t* path) {
    if (!PathFileExistsW(path) || DeleteFileW(path)) return true;
    Sleep(1000);
    return DeleteFileW(path) || !PathFileExistsW(path);
}

// Deletes the file now, or schedules its deletion for the next restart.
FileRemoval RemoveFile(const wchar_t* path, DWORD& error) {
    if (DeleteWithRetry(path)) return FileRemoval::Deleted;
    if (MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return FileRemoval::DeletedAtRestart;
    error = GetLastError();
    return FileRemoval::Failed;
}

// By its full path: an installer running elevated must not run whatever "control.exe"
// the search order would find first.
void OpenControlPanelPage(const SystemFolderPaths& paths) {
    wchar_t control[kPathCapacity] = {};
    if (FormatInto(control, kPathCapacity, L"%s\\control.exe", {paths.systemFolder}) < 0) return;
    ShellExecuteW(nullptr, L"open", control, L"desk.cpl,,@ScreenSaver", nullptr, SW_SHOWNORMAL);
}

int ShowProductMessage(const EngineConfig& config, UiTextKey key, UINT type, unsigned long error = 0) {
    wchar_t text[512];
    FormatInto(text, 512, GetUiText(key), {config.productName, error});
    return ShowTopmostMessage(config, text, type);
}

// The identities of the installed files that exist: this edition's and the other's.
std::vector<FileIdentity> InstalledFileIdentities(const SystemFolderPaths& paths) {
    std::vector<FileIdentity> identities;
    for (const wchar_t* path : {paths.installed, paths.otherEdition})
        if (path[0] != L'\0')
            if (std::optional<FileIdentity> identity = IdentifyFile(path)) identities.push_back(*identity);
    return identities;
}

// Installs into and uninstalls from the system folder and the current user's settings,
// piece by piece, as RunInstallOperation asks.
class SystemInstallWork : public IInstallWork {
public:
    SystemInstallWork(const EngineConfig& config, const SystemFolderPaths& paths) : config_(config), paths_(paths) {}

    bool ConfirmUninstall() override {
        return ShowProductMessage(config_, UninstallConfirm, MB_ICONQUESTION | MB_YESNO) == IDYES;
    }

    int DoFilePart(InstallOperation operation) override {
        return operation == InstallOperation::Install ? CopyIntoSystemFolder() : DeleteFromSystemFolder();
    }

    ElevatedLaunch RunElevatedFilePart(InstallOperation operation, unsigned long& copyExitCode) override {
        return RunElevatedCopy(FilePartArguments(operation, config_.silent, CurrentUiLanguage()), copyExitCode);
    }

    unsigned long CheckInstalledFile() override {
        FileVersion installed{}, ours{};
        if (!ReadModuleFileVersion(ours)) return ERROR_RESOURCE_DATA_NOT_FOUND;
        if (!PathFileExistsW(paths_.installed)) return ERROR_FILE_NOT_FOUND;
        if (!ReadFileVersion(paths_.installed, installed) || CompareVersions(installed, ours) != 0) return ERROR_REVISION_MISMATCH;
        return ERROR_SUCCESS;
    }

    unsigned long DoUserPart(InstallOperation operation) override {
        if (operation == InstallOperation::Install) {
            if (const unsigned long error = RegisterScreenSaver(paths_.installed)) return error;
            return SetScreenSaverActive(true);
        }
        unsigned long error = ERROR_SUCCESS;
        const bool unregistered = UnregisterScreenSaver(config_, false, error);
        if (error) return error;
        if (config_.settingsKey) {
            const LSTATUS status = RegDeleteKeyW(HKEY_CURRENT_USER, config_.settingsKey);
            if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return static_cast<unsigned long>(status);
        }
        // Another product's screen saver stays the user's choice, switched on or off as it was.
        return unregistered ? SetScreenSaverActive(false) : ERROR_SUCCESS;
    }

    void ForgetMissingScreenSaver() override {
        unsigned long error = ERROR_SUCCESS;
        if (UnregisterScreenSaver(config_, true, error)) SetScreenSaverActive(false);
    }

    void TellDone(UiTextKey message) override { ShowProductMessage(config_, message, MB_ICONINFORMATION | MB_OK); }
    void TellFailure(UiTextKey message, unsigned long code) override {
        // Each failure's text names one thing: the product, or the code.
        const TextArg named = message == StartedAsOtherUser ? TextArg(config_.productName) : TextArg(code);
        wchar_t text[512];
        FormatInto(text, 512, GetUiText(message), {named});
        ShowTopmostMessage(config_, text, MB_ICONERROR | MB_OK);
    }
    void OpenScreenSaverSettings() override { OpenControlPanelPage(paths_); }

private:
    // Copies this module's own, verified file over the installed one once the running
    // copies of both editions have ended, and only then removes the other edition, so a
    // copy that fails leaves the installed edition and its registration as they were. A
    // failure is told even when silent.
    int CopyIntoSystemFolder() {
        unsigned long error = ERROR_SUCCESS;
        const UniqueFile own = OpenOwnImage(paths_.module, error);
        if (!own) return ReportInstallFailure(config_, error);
        std::vector<ProcessCopy> running = FindRunningCopies(InstalledFileIdentities(paths_));
        std::vector<IRunningCopy*> copies;
        for (ProcessCopy& copy : running) copies.push_back(&copy);
        error = EndRunningCopies(copies, GetTickCount64() + kEndInstancesMilliseconds, [] { return GetTickCount64(); },
                                 WAIT_TIMEOUT);
        if (error) return ReportInstallFailure(config_, error);
        if ((error = InstallFromOpenFile(own.Get(), paths_.systemFolder, paths_.installed)))
            return ReportInstallFailure(config_, error);
        if (paths_.HasOtherEdition() && !DeleteFileW(paths_.otherEdition) && GetLastError() != ERROR_FILE_NOT_FOUND)
            return ReportInstallFailure(config_, GetLastError());
        return 0;
    }

    // Deletes both editions' files, or schedules them for the next restart; a failure is
    // told even when silent. A running copy keeps its file until the restart.
    int DeleteFromSystemFolder() {
        DWORD error = 0;
        const FileRemoval installed = RemoveFile(paths_.installed, error);
        const FileRemoval otherEdition =
            paths_.HasOtherEdition() ? RemoveFile(paths_.otherEdition, error) : FileRemoval::Deleted;
        const FileRemoval worst = std::max(installed, otherEdition);
        const UninstallOutcome outcome = JudgeUninstall({worst});
        if (outcome.shownWhenSilent) ShowProductMessage(config_, outcome.message, MB_ICONERROR | MB_OK, error);
        return FilePartExitCode(worst);
    }

    const EngineConfig& config_;
    const SystemFolderPaths& paths_;
};

int RunInstaller(const EngineConfig& config, InstallOperation operation, bool filesOnly) {
    SystemFolderPaths paths(config);
    if (!paths.Complete()) {
        if (operation == InstallOperation::Install) return ReportInstallFailure(config, paths.error);
        ShowProductMessage(config, UninstallFailed, MB_ICONERROR | MB_OK, paths.error);
        return 1;
    }
    SystemInstallWork work(config, paths);
    if (filesOnly) return work.DoFilePart(operation);
    return RunInstallOperation(operation, CurrentInstallRights(), config.silent, work);
}

}  // namespace

int ReportInstallFailure(const EngineConfig& config, unsigned long error) {
    wchar_t text[512];
    FormatInto(text, 512, GetUiText(InstallFailed), {error});
    ShowTopmostMessage(config, text, MB_ICONERROR | MB_OK);
    return 1;
}

int ShowTopmostMessage(const EngineConfig& config, const wchar_t* text, UINT type) {
    // A synthetic Alt press lets this process take the foreground from whatever holds it.
    keybd_event(VK_MENU, 0, 0, 0);
    keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    return MessageBoxW(nullptr, text, config.productName, type | MB_TOPMOST | MB_SETFOREGROUND);
}

int InstallScreenSaver(const EngineConfig& config, bool filesOnly) {
    return RunInstaller(config, InstallOperation::Install, filesOnly);
}

int UninstallScreenSaver(const EngineConfig& config, bool filesOnly) {
    return RunInstaller(config, InstallOperation::Uninstall, filesOnly);
}

}  // namespace wsse
