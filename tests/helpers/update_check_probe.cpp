// Runs one real update check against a release feed on this machine:
//   update_check_probe <port> [path]     (host "localhost", HTTPS)
// Prints "result=<n> version=<v> url=<u>" and exits with the result (9 when nothing was posted
// within 20 seconds). The probe carries the screen saver's own version resource.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>

#include "engine/text/text_format.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/dialog/update_check.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const wsse::UniqueWindow owner(
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    const HWND window = owner.Get();
    auto request = std::make_unique<wsse::UpdateRequest>();
    request->window = window;
    request->port = static_cast<INTERNET_PORT>(_wtoi(argv[1]));
    wsse::CopyText(request->host, 256, L"localhost");
    wsse::CopyText(request->path, 512, argc > 2 ? argv[2] : L"/repos/o/r/releases/latest");
    wsse::CopyText(request->userAgent, 128, L"Orbelle/1.0");
    wsse::UpdateCheckThread(std::move(request), wsse::GetReleaseFeed);

    MSG message{};
    for (DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(10)) {
        if (!PeekMessageW(&message, window, wsse::UpdateResultMessage, wsse::UpdateResultMessage, PM_REMOVE)) continue;
        std::unique_ptr<wsse::UpdateInfo> info(reinterpret_cast<wsse::UpdateInfo*>(message.lParam));
        std::printf("result=%d version=%ls url=%ls\n", static_cast<int>(message.wParam), info ? info->version : L"",
                    info ? info->url : L"");
        return static_cast<int>(message.wParam);
    }
    return 9;
}
