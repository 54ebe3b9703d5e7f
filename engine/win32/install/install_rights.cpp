#include "engine/win32/install/install_rights.h"

#include <windows.h>

#include <vector>

#include "engine/win32/system/handle.h"

namespace wsse {

namespace {

bool RunsElevated() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
    UniqueHandle token(raw);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated;
}

// The TOKEN_USER record of a process's token (its user's SID inside), or nothing.
std::vector<BYTE> ProcessUser(HANDLE process) {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return {};
    UniqueHandle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token.Get(), TokenUser, user.data(), size, &size)) return {};
    return user;
}

bool SameUser(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    if (a.empty() || b.empty()) return false;
    return EqualSid(reinterpret_cast<const TOKEN_USER*>(a.data())->User.Sid,
                    reinterpret_cast<const TOKEN_USER*>(b.data())->User.Sid) != FALSE;
}

// Whether this process runs as the user whose desktop it is. "Run as administrator"
// with another account's password gives a process of that account, while the desktop's
// shell (the window GetShellWindow names, Explorer's desktop) keeps running unelevated
// as the user who sits there: the screen-saver choice belongs to that user. With no
// shell window there is no other desktop user this process could be mistaken for. A shell
// whose user cannot be read counts as another user: the install then refuses rather
// than guess whose settings it writes.
bool RunsAsDesktopUser() {
    HWND shell = GetShellWindow();
    if (!shell) return true;
    DWORD shellProcessId = 0;
    GetWindowThreadProcessId(shell, &shellProcessId);
    UniqueHandle shellProcess(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellProcessId));
    if (!shellProcess) return false;
    return SameUser(ProcessUser(GetCurrentProcess()), ProcessUser(shellProcess.Get()));
}

}  // namespace

InstallRights CurrentInstallRights() {
    if (!RunsElevated()) return InstallRights::Standard;
    return RunsAsDesktopUser() ? InstallRights::ElevatedAsUser : InstallRights::ElevatedOtherUser;
}

}  // namespace wsse
