/*
 * Asks a server for the release feed on a detached thread and reports the outcome to a window.
 * StartUpdateCheck copies the caller's texts into a request that the thread owns; the thread
 * fetches the body through the given function, has JudgeRelease compare it with this module's
 * version and posts the verdict. The posted message is the only way back, so the dialog neither
 * waits nor shares data with the thread. The WinHTTP functions are looked up at run time.
 */
#include "engine/win32/dialog/update_check.h"

#include <iterator>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/text/text_format.h"
#include "engine/text/ui_language.h"
#include "engine/win32/system/file_version_reader.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/system/system_library.h"

namespace wsse {

namespace {

// The types come from the declarations in winhttp.h; decltype does not evaluate its operand, so
// naming the functions here needs no import of them.
struct WinHttpFunctions {
    decltype(&::WinHttpOpen) open;
    decltype(&::WinHttpSetTimeouts) setTimeouts;
    decltype(&::WinHttpConnect) connect;
    decltype(&::WinHttpOpenRequest) openRequest;
    decltype(&::WinHttpSetOption) setOption;
    decltype(&::WinHttpSendRequest) sendRequest;
    decltype(&::WinHttpReceiveResponse) receiveResponse;
    decltype(&::WinHttpReadData) readData;
    decltype(&::WinHttpCloseHandle) closeHandle;
};

const WinHttpFunctions* WinHttp() {
    return LoadSystemFunctions<WinHttpFunctions>(L"winhttp.dll", [](SystemModule& m, WinHttpFunctions& f) {
        m.Find(f.open, "WinHttpOpen")
            .Find(f.setTimeouts, "WinHttpSetTimeouts")
            .Find(f.connect, "WinHttpConnect")
            .Find(f.openRequest, "WinHttpOpenRequest")
            .Find(f.setOption, "WinHttpSetOption")
            .Find(f.sendRequest, "WinHttpSendRequest")
            .Find(f.receiveResponse, "WinHttpReceiveResponse")
            .Find(f.readData, "WinHttpReadData")
            .Find(f.closeHandle, "WinHttpCloseHandle");
    });
}

// A handle exists only when the functions were found.
struct InternetHandleTraits {
    using Handle = HINTERNET;
    // The WinHTTP calls that create handles return null on failure, so null is the empty value.
    static HINTERNET Invalid() { return nullptr; }
    static void Close(HINTERNET h) { WinHttp()->closeHandle(h); }
};
using UniqueInternet = Unique<InternetHandleTraits>;

// A server that accepts the connection but never answers would otherwise hold the
// thread for good (WinHTTP's own defaults wait without limit for some steps).
constexpr DWORD kNetworkTimeoutMs = 15000;

// The receiver owns info only once the message is queued. If posting fails, for example because
// the window is gone, the pointer is not released and the record is freed here.
void Post(HWND window, UpdateCheckResult result, std::unique_ptr<UpdateInfo> info = nullptr) {
    if (PostMessageW(window, UpdateResultMessage, result, reinterpret_cast<LPARAM>(info.get()))) info.release();
}

// Null when memory runs out; UpdateCheckThread still posts UpdateIsAvailable then, so the receiver
// must cope with a null lParam.
std::unique_ptr<UpdateInfo> MakeUpdateInfo(const ReleaseVerdict& verdict) {
    auto info = std::unique_ptr<UpdateInfo>(new (std::nothrow) UpdateInfo{});
    if (!info) return nullptr;
    CopyText(info->version, kUpdateVersionCapacity, verdict.version);
    CopyText(info->url, kUpdateUrlCapacity, verdict.url);
    return info;
}

}  // namespace

bool GetReleaseFeed(const UpdateRequest& request, std::string& body) {
    const WinHttpFunctions* http = WinHttp();
    if (!http) return false;
    UniqueInternet session(http->open(request.userAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return false;
    // Set on the session before connecting, so the handles made from it inherit the limits.
    // Resolving, connecting, sending and receiving each get their own 15 seconds; a whole check
    // can take longer.
    http->setTimeouts(session.Get(), kNetworkTimeoutMs, kNetworkTimeoutMs, kNetworkTimeoutMs, kNetworkTimeoutMs);
    UniqueInternet connection(http->connect(session.Get(), request.host, request.port, 0));
    if (!connection) return false;
    UniqueInternet get(http->openRequest(connection.Get(), L"GET", request.path, nullptr, WINHTTP_NO_REFERER,
                                          WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
    if (!get) return false;
    DWORD timeout = kNetworkTimeoutMs;
    // The wait for the response headers has a limit of its own, apart from the four above.
    http->setOption(get.Get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &timeout, sizeof timeout);
    if (!http->sendRequest(get.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !http->receiveResponse(get.Get(), nullptr))
        return false;

    body.assign(kFeedBodyLimit, '\0');
    size_t held = 0;
    DWORD read = 0;
    // One read may deliver only part of the answer. After a first read of 1000 bytes the next one
    // writes at offset 1000 and may fill only what is left of the limit. Zero bytes mean the end,
    // and the body is then cut to what arrived.
    while (held < kFeedBodyLimit &&
           http->readData(get.Get(), body.data() + held, static_cast<DWORD>(kFeedBodyLimit - held), &read) &&
           read > 0)
        held += read;
    body.resize(held);
    return true;
}

void UpdateCheckThread(std::unique_ptr<UpdateRequest> request, ReleaseFeedGet get) {
    // Copied out because the request is freed before the result is posted.
    HWND window = request->window;
    std::string body;
    bool answered = get(*request, body);
    request.reset();
    if (!answered) return Post(window, UpdateCheckFailed);

    FileVersion moduleVersion;
    // Stays empty when the module's version cannot be read; the feed is judged all the same.
    std::optional<FileVersion> known;
    if (ReadModuleFileVersion(moduleVersion)) known = moduleVersion;
    ReleaseVerdict verdict = JudgeRelease(body, known, CurrentUiLanguage());
    if (verdict.result != UpdateIsAvailable) return Post(window, verdict.result);
    Post(window, UpdateIsAvailable, MakeUpdateInfo(verdict));
}

void StartUpdateCheck(HWND dialog, const wchar_t* host, const wchar_t* path, const wchar_t* userAgent,
                      ReleaseFeedGet get) {
    auto request = std::unique_ptr<UpdateRequest>(new (std::nothrow) UpdateRequest{});
    if (!request) return;
    request->window = dialog;
    // Capacities count characters, not bytes: std::size gives the number of array elements.
    CopyText(request->host, static_cast<int>(std::size(request->host)), host ? host : L"");
    CopyText(request->path, static_cast<int>(std::size(request->path)), path ? path : L"");
    CopyText(request->userAgent, static_cast<int>(std::size(request->userAgent)), userAgent ? userAgent : L"ScreenSaver/1.0");
    try {
        // The request moves into the thread's own arguments, so it outlives this call.
        std::thread(UpdateCheckThread, std::move(request), get).detach();
    } catch (const std::system_error&) {
        // No thread: the request is freed with the failed thread's arguments; nothing is posted.
    }
}

}  // namespace wsse
