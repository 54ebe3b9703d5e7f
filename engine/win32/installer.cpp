#include "engine/win32/installer.h"

#include <shellapi.h>
#include <shlwapi.h>
#include <tlhelp32.h>

#include <cwchar>

#include "engine/command_line.h"
#include "engine/text_format.h"
#include "engine/ui_text.h"
#include "engine/win32/handle.h"
#include "engine/win32/system_folder_paths.h"

namespace wsse {

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kScreenSaverValue[] = L"SCRNSAVE.EXE";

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

// Removes SCRNSAVE.EXE when it names this product's file or the other edition's;
// another product's screen saver stays registered.
void UnregisterScreenSaver(const EngineConfig& config) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &raw) != ERROR_SUCCESS)
        return;
    UniqueKey desktop(raw);
    wchar_t current[260] = {};
    DWORD bytes = sizeof current - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(desktop.Get(), kScreenSaverValue, nullptr, &type, reinterpret_cast<BYTE*>(current), &bytes) !=
        ERROR_SUCCESS)
        return;
    bool ours = StrStrIW(current, config.scrFileName) ||
                (config.otherScrFileName && StrStrIW(current, config.otherScrFileName));
    if (ours) RegDeleteValueW(desktop.Get(), kScreenSaverValue);
}

// Deletes a file, once more after a second when it is still held; true when it is gone.
bool DeleteWithRetry(const wchar_t* path) {
    if (!PathFileExistsW(path) || DeleteFileW(path)) return true;
    Sleep(1000);
    return DeleteFileW(path) || !PathFileExistsW(path);
}

void DeleteAtRestart(const wchar_t* path) { MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT); }

void OpenScreenSaverSettings() {
    ShellExecuteW(nullptr, L"open", L"control.exe", L"desk.cpl,,@ScreenSaver", nullptr, SW_SHOWNORMAL);
}

int ShowProductMessage(const EngineConfig& config, UiTextKey key, UINT type) {
    wchar_t text[512];
    FormatInto(text, 512, GetUiText(key), {config.productName});
    return ShowTopmostMessage(config, text, type);
}

}  // namespace

int ShowTopmostMessage(const EngineConfig& config, const wchar_t* text, UINT type) {
    // A synthetic Alt press lets this process take the foreground from whatever holds it.
    keybd_event(VK_MENU, 0, 0, 0);
    keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    return MessageBoxW(nullptr, text, config.productName, type | MB_TOPMOST | MB_SETFOREGROUND);
}

int RelaunchElevated(const EngineConfig& config, const wchar_t* arguments) {
    if (RunsElevated()) return -1;
    wchar_t path[kPathCapacity] = {};
    GetModuleFileNameW(nullptr, path, kPathCapacity);
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.lpVerb = L"runas";
    execute.lpFile = path;
    execute.lpParameters = arguments;
    execute.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&execute)) return 0;
    ShowTopmostMessage(config, GetUiText(AdminRequired), MB_ICONERROR | MB_OK);
    return 1;
}

void EndRunningInstances(const wchar_t* fileName) {
    if (!fileName) return;
    wchar_t twin[kPathCapacity] = {};
    CopyText(twin, kPathCapacity, fileName);
    if (wchar_t* dot = wcsrchr(twin, L'.')) CopyText(dot, static_cast<int>(twin + kPathCapacity - dot), L".exe");

    UniqueSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return;
    DWORD self = GetCurrentProcessId();
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == self) continue;
        const wchar_t* exe = PathFindFileNameW(entry.szExeFile);
        if (lstrcmpiW(exe, fileName) != 0 && lstrcmpiW(exe, twin) != 0) continue;
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        if (process) TerminateProcess(process.Get(), 0);
    }
}

int InstallScreenSaver(const EngineConfig& config) {
    EndRunningInstances(config.scrFileName);
    EndRunningInstances(config.otherScrFileName);
    SystemFolderPaths paths(config);
    if (paths.HasOtherEdition() && PathFileExistsW(paths.otherEdition)) DeleteFileW(paths.otherEdition);

    if (!CopyFileW(paths.module, paths.installed, FALSE)) {
        wchar_t text[512];
        FormatInto(text, 512, GetUiText(InstallFailed), {static_cast<unsigned long>(GetLastError())});
        ShowTopmostMessage(config, text, MB_ICONERROR | MB_OK);
        return 1;
    }
    RegisterScreenSaver(paths.installed);
    SetScreenSaverActive(true);
    if (config.silent) return 0;
    ShowProductMessage(config, InstallDone, MB_ICONINFORMATION | MB_OK);
    OpenScreenSaverSettings();
    return 0;
}

int UninstallScreenSaver(const EngineConfig& config) {
    SystemFolderPaths paths(config);
    if (!config.silent && ShowProductMessage(config, UninstallConfirm, MB_ICONQUESTION | MB_YESNO) != IDYES) return 0;
    UnregisterScreenSaver(config);
    if (config.settingsKey) RegDeleteKeyW(HKEY_CURRENT_USER, config.settingsKey);
    SetScreenSaverActive(false);
    if (HWND running = FindWindowW(nullptr, config.scrFileName)) PostMessageW(running, WM_CLOSE, 0, 0);
    Sleep(500);

    bool deferred = false;
    if (!DeleteWithRetry(paths.installed)) {
        DeleteAtRestart(paths.installed);
        deferred = true;
    }
    if (paths.HasOtherEdition() && !DeleteWithRetry(paths.otherEdition)) {
        DeleteAtRestart(paths.otherEdition);
        deferred = true;
    }
    if (!config.silent)
        ShowProductMessage(config, deferred ? UninstalledAfterReboot : UninstallDone, MB_ICONINFORMATION | MB_OK);
    return 0;
}

}  // namespace wsse
