#pragma once
#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <string>

#include "engine/update/release_feed.h"

namespace wsse {

// Posted to the dialog by the update check: wParam an UpdateCheckResult,
// lParam an UpdateInfo the receiver frees (or null).
constexpr UINT UpdateResultMessage = WM_APP + 100;

// The record of a newer release; it belongs to whoever receives the message.
struct UpdateInfo {
    wchar_t version[kUpdateVersionCapacity];
    wchar_t url[kUpdateUrlCapacity];  // an https:// address or empty
};

// What one check asks and whom it tells; the check's thread owns it.
struct UpdateRequest {
    HWND window = nullptr;
    wchar_t host[256] = {};
    wchar_t path[512] = {};
    wchar_t userAgent[128] = {};
    INTERNET_PORT port = INTERNET_DEFAULT_HTTPS_PORT;
};

// Fetches the release feed: the first kFeedBodyLimit bytes of the answer to an HTTPS GET of
// request.path. False when no answer came. Tests put canned answers in its place.
using ReleaseFeedGet = bool (*)(const UpdateRequest& request, std::string& body);

// The real fetch, over WinHTTP with the system's default proxy.
bool GetReleaseFeed(const UpdateRequest& request, std::string& body);

// One whole check: fetch, judge against this module's version, post exactly one
// UpdateResultMessage to request->window.
void UpdateCheckThread(std::unique_ptr<UpdateRequest> request, ReleaseFeedGet get);

// Starts UpdateCheckThread detached. Null texts count as empty (the user agent as
// "ScreenSaver/1.0"). When no thread can be started nothing is posted.
void StartUpdateCheck(HWND dialog, const wchar_t* host, const wchar_t* path, const wchar_t* userAgent,
                      ReleaseFeedGet get = GetReleaseFeed);

}  // namespace wsse
