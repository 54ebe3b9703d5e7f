// Holds a hidden window for as long as it runs, so that wine's desktop process
// stays up between the test programs: otherwise the desktop may be closing just
// as the next program makes its first window, and that window then fails.
//   desktop_keeper      prints "ready" once its window exists; runs until ended
// Exit code 1 when no window could be made within 30 seconds.
#include <windows.h>

#include <cstdio>

#include "engine/win32/system/handle.h"

int wmain() {
    wsse::UniqueWindow window;
    // A desktop that is just starting or closing refuses windows for a moment.
    for (int attempt = 0; attempt < 150 && !window; ++attempt) {
        window.Reset(CreateWindowExW(0, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     nullptr, nullptr));
        if (!window) Sleep(200);
    }
    if (!window) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
