#pragma once
#include <windows.h>

namespace wsse {

// Posted to the dialog by the update check: wParam an UpdateCheckResult,
// lParam an UpdateInfo the receiver frees (or null).
constexpr UINT UpdateResultMessage = WM_APP + 100;

enum UpdateCheckResult : int { UpdateIsLatest = 0, UpdateIsAvailable = 1, UpdateCheckFailed = 2 };

struct UpdateInfo {
    wchar_t version[64];
    wchar_t url[512];
};

// Asks the release feed for the latest version on a thread of its own and
// reports to the dialog with UpdateResultMessage.
void StartUpdateCheck(HWND dialog, const wchar_t* host, const wchar_t* path, const wchar_t* userAgent);

}  // namespace wsse
