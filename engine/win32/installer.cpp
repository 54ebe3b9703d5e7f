#include "engine/win32/installer.h"

#include <shellapi.h>
#include <shlwapi.h>
#include <tlhelp32.h>

#include <cwchar>
#include <string>

#include "engine/command_line.h"
#include "engine/elevated_run.h"
#include "engine/screen_saver_registration.h"
#include "engine/text_format.h"
#include "engine/uninstall_outcome.h"
#include "engine/ui_text.h"
#include "engine/win32/handle.h"
#include "engine/win32/system_folder_paths.h"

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
// (set only for ElevatedLaunch::Finished) becomes this run's.
ElevatedLaunch RunElevatedCopy(const wchar_t* arguments, unsigned long& exitCode) {
    if (RunsElevated()) return ElevatedLaunch::AlreadyElevated;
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

// By its full path: the elevated installer must not run whatever "control.exe"
// the search order would find first.
void OpenScreenSaverSettings(const SystemFolderPaths& paths) {
    wchar_t control[kPathCapacity] = {};
    if (FormatInto(control, kPathCapacity, L"%s\\control.exe", {paths.systemFolder}) < 0) return;
    ShellExecuteW(nullptr, L"open", control, L"desk.cpl,,@ScreenSaver", nullptr, SW_SHOWNORMAL);
}

int ShowProductMessage(const EngineConfig& config, UiTextKey key, UINT type, unsigned long error = 0) {
    wchar_t text[512];
    FormatInto(text, 512, GetUiText(key), {config.productName, error});
    return ShowTopmostMessage(config, text, type);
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

int RelaunchElevated(const EngineConfig& config, const wchar_t* arguments) {
    unsigned long exitCode = 0;
    const ElevatedRunResult result = JudgeElevatedRun(RunElevatedCopy(arguments, exitCode), exitCode);
    if (result.message) ShowTopmostMessage(config, GetUiText(*result.message), MB_ICONERROR | MB_OK);
    return result.exitCode;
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

int InstallScreenSaver(const EngineConfig& config) {
    SystemFolderPaths paths(config);
    if (!paths.Complete()) return ReportInstallFailure(config, paths.error);
    const ULONGLONG deadline = GetTickCount64() + kEndInstancesMilliseconds;
    for (const wchar_t* name : {config.scrFileName, config.otherScrFileName})
        if (unsigned long error = EndRunningInstances(name, deadline)) return ReportInstallFailure(config, error);
    if (paths.HasOtherEdition() && !DeleteFileW(paths.otherEdition)) {
        const unsigned long error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return ReportInstallFailure(config, error);
    }

    if (!CopyFileW(paths.module, paths.installed, FALSE)) return ReportInstallFailure(config, GetLastError());
    RegisterScreenSaver(paths.installed);
    SetScreenSaverActive(true);
    if (config.silent) return 0;
    ShowProductMessage(config, InstallDone, MB_ICONINFORMATION | MB_OK);
    OpenScreenSaverSettings(paths);
    return 0;
}

int UninstallScreenSaver(const EngineConfig& config) {
    SystemFolderPaths paths(config);
    if (!paths.Complete()) {
        ShowProductMessage(config, UninstallFailed, MB_ICONERROR | MB_OK, paths.error);
        return 1;
    }
    if (!config.silent && ShowProductMessage(config, UninstallConfirm, MB_ICONQUESTION | MB_YESNO) != IDYES) return 0;
    const bool unregistered = UnregisterScreenSaver(config);
    if (config.settingsKey) RegDeleteKeyW(HKEY_CURRENT_USER, config.settingsKey);
    // Another product's screen saver stays the user's choice, switched on or off as it was.
    if (unregistered) SetScreenSaverActive(false);
    if (HWND running = FindWindowW(nullptr, config.scrFileName)) PostMessageW(running, WM_CLOSE, 0, 0);
    Sleep(500);

    DWORD error = 0;
    const FileRemoval installed = RemoveFile(paths.installed, error);
    const FileRemoval otherEdition = paths.HasOtherEdition() ? RemoveFile(paths.otherEdition, error) : FileRemoval::Deleted;
    const UninstallOutcome outcome = JudgeUninstall({installed, otherEdition});
    if (!config.silent || outcome.shownWhenSilent) {
        UINT icon = outcome.exitCode == 0 ? MB_ICONINFORMATION : MB_ICONERROR;
        ShowProductMessage(config, outcome.message, icon | MB_OK, error);
    }
    return outcome.exitCode;
}

}  // namespace wsse
