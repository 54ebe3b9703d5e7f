#include "engine/win32/install/installer.h"

#include <shellapi.h>
#include <shlwapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "engine/run/command_line.h"
#include "engine/install/elevated_run.h"
#include "engine/install/install_run.h"
#include "engine/install/screen_saver_registration.h"
#include "engine/text/text_format.h"
#include "engine/install/uninstall_outcome.h"
#include "engine/text/ui_text.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/install/system_folder_paths.h"

namespace wsse {

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kScreenSaverValue[] = L"SCRNSAVE.EXE";
// How long an install waits, in all, for the running copies it ends.
constexpr ULONGLONG kEndInstancesMilliseconds = 5000;

bool RunsElevated() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
    UniqueHandle token(raw);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated;
}

void SetScreenSaverActive(bool active) {
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, active, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

void WriteTextValue(HKEY key, const wchar_t* name, const wchar_t* text) {
    DWORD bytes = static_cast<DWORD>((lstrlenW(text) + 1) * sizeof(wchar_t));
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

void RegisterScreenSaver(const wchar_t* installedPath) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &raw) != ERROR_SUCCESS) return;
    UniqueKey desktop(raw);
    WriteTextValue(desktop.Get(), kScreenSaverValue, installedPath);
    WriteTextValue(desktop.Get(), L"ScreenSaveActive", L"1");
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

// Removes SCRNSAVE.EXE when it names this product's file or the other edition's;
// another product's screen saver stays registered. True when it was removed.
bool UnregisterScreenSaver(const EngineConfig& config) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &raw) != ERROR_SUCCESS)
        return false;
    UniqueKey desktop(raw);
    // A whole path of 260 units, and one more that stays zero whatever the value holds.
    wchar_t current[kPathCapacity + 1] = {};
    DWORD bytes = kPathCapacity * sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(desktop.Get(), kScreenSaverValue, nullptr, &type, reinterpret_cast<BYTE*>(current), &bytes) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    if (!IsOwnScreenSaver(CanonicalScreenSaverPath(current), config.scrFileName, config.otherScrFileName)) return false;
    return RegDeleteValueW(desktop.Get(), kScreenSaverValue) == ERROR_SUCCESS;
}

// Runs this file elevated with the arguments and waits for it to end, so its exit code
// (set only for ElevatedLaunch::Finished) reaches this run.
ElevatedLaunch RunElevatedCopy(const wchar_t* arguments, unsigned long& exitCode) {
    wchar_t path[kPathCapacity] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, kPathCapacity);
    // A cut path would name another file.
    if (length == 0 || length >= static_cast<DWORD>(kPathCapacity)) return ElevatedLaunch::Failed;
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS;
    execute.lpVerb = L"runas";
    execute.lpFile = path;
    execute.lpParameters = arguments;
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

// The process that started this one, as the snapshot records it; 0 when it is not listed.
DWORD ParentProcessId(HANDLE snapshot, DWORD self) {
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == self) return entry.th32ParentProcessID;
    return 0;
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
        return RunElevatedCopy(FilePartArguments(operation, config_.silent), copyExitCode);
    }

    void DoUserPart(InstallOperation operation) override {
        if (operation == InstallOperation::Install) {
            RegisterScreenSaver(paths_.installed);
            SetScreenSaverActive(true);
            return;
        }
        const bool unregistered = UnregisterScreenSaver(config_);
        if (config_.settingsKey) RegDeleteKeyW(HKEY_CURRENT_USER, config_.settingsKey);
        // Another product's screen saver stays the user's choice, switched on or off as it was.
        if (unregistered) SetScreenSaverActive(false);
    }

    void TellDone(UiTextKey message) override { ShowProductMessage(config_, message, MB_ICONINFORMATION | MB_OK); }
    void TellFailure(UiTextKey message) override {
        ShowTopmostMessage(config_, GetUiText(message), MB_ICONERROR | MB_OK);
    }
    void OpenScreenSaverSettings() override { OpenControlPanelPage(paths_); }

private:
    // Ends the running copies of both editions, removes the other edition and copies this
    // module into the system folder; a failure is told even when silent.
    int CopyIntoSystemFolder() {
        const ULONGLONG deadline = GetTickCount64() + kEndInstancesMilliseconds;
        for (const wchar_t* name : {config_.scrFileName, config_.otherScrFileName})
            if (unsigned long error = EndRunningInstances(name, deadline)) return ReportInstallFailure(config_, error);
        if (paths_.HasOtherEdition() && !DeleteFileW(paths_.otherEdition)) {
            const unsigned long error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND) return ReportInstallFailure(config_, error);
        }
        if (!CopyFileW(paths_.module, paths_.installed, FALSE)) return ReportInstallFailure(config_, GetLastError());
        return 0;
    }

    // Closes a running copy and deletes both editions' files, or schedules them for the
    // next restart; a failure is told even when silent.
    int DeleteFromSystemFolder() {
        if (HWND running = FindWindowW(nullptr, config_.scrFileName)) PostMessageW(running, WM_CLOSE, 0, 0);
        Sleep(500);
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
    return RunInstallOperation(operation, RunsElevated(), config.silent, work);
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

unsigned long EndRunningInstances(const wchar_t* fileName, ULONGLONG deadline) {
    if (!fileName) return ERROR_SUCCESS;
    wchar_t twin[kPathCapacity] = {};
    CopyText(twin, kPathCapacity, fileName);
    if (wchar_t* dot = wcsrchr(twin, L'.')) CopyText(dot, static_cast<int>(twin + kPathCapacity - dot), L".exe");

    UniqueSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return ERROR_SUCCESS;
    const DWORD self = GetCurrentProcessId();
    // The copy that started this elevated run waits for its exit code: it is not a running instance.
    const DWORD caller = ParentProcessId(snapshot.Get(), self);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    unsigned long result = ERROR_SUCCESS;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == self || entry.th32ProcessID == caller) continue;
        const wchar_t* exe = PathFindFileNameW(entry.szExeFile);
        if (lstrcmpiW(exe, fileName) != 0 && lstrcmpiW(exe, twin) != 0) continue;
        // A process that cannot be opened has ended since the snapshot, or is not ours to end;
        // in the second case the copy reports the file it holds.
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
        if (!process) continue;
        const bool terminating = TerminateProcess(process.Get(), 0) != 0;
        const unsigned long terminateError = terminating ? ERROR_SUCCESS : GetLastError();
        // Termination only begins here; the file stays in use until the process has ended.
        const ULONGLONG now = GetTickCount64();
        const DWORD wait = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (WaitForSingleObject(process.Get(), wait) != WAIT_OBJECT_0 && result == ERROR_SUCCESS)
            result = terminating ? WAIT_TIMEOUT : terminateError;
    }
    return result;
}

int InstallScreenSaver(const EngineConfig& config, bool filesOnly) {
    return RunInstaller(config, InstallOperation::Install, filesOnly);
}

int UninstallScreenSaver(const EngineConfig& config, bool filesOnly) {
    return RunInstaller(config, InstallOperation::Uninstall, filesOnly);
}

}  // namespace wsse
