// Stands in for the Display control panel's little monitor picture:
//   preview_parent <client width> <client height> <seconds>
// Shows a top-level window with that client size, prints its handle in decimal,
// and after the given time prints one line per child window
// ("child <class> <client width> <client height>"), then destroys the window
// (taking any child with it) and exits 0.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <optional>

#include "engine/win32/system/handle.h"

namespace {

constexpr wchar_t kClassName[] = L"OrbellePreviewParent";
constexpr UINT_PTR kReportTimer = 1;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

BOOL CALLBACK ReportChild(HWND child, LPARAM) {
    wchar_t name[128] = {};
    GetClassNameW(child, name, 128);
    RECT client{};
    GetClientRect(child, &client);
    std::printf("child %ls %ld %ld\n", name, client.right - client.left, client.bottom - client.top);
    return TRUE;
}

// A visible top-level window whose client area is width x height.
HWND CreateParent(HINSTANCE instance, int width, int height) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc)) return nullptr;
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND hwnd = CreateWindowExW(0, kClassName, L"Preview parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    return hwnd;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: preview_parent <width> <height> <seconds>\n");
        return 2;
    }
    const int width = _wtoi(argv[1]);
    const int height = _wtoi(argv[2]);
    const int seconds = _wtoi(argv[3]);
    wsse::UniqueWindow parentWindow(CreateParent(GetModuleHandleW(nullptr), width, height));
    HWND parent = parentWindow.Get();
    if (!parent) return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(parent)));
    std::fflush(stdout);

    std::optional<wsse::TimerScope> reportTimer(std::in_place, parent, kReportTimer,
                                                static_cast<UINT>(seconds) * 1000u);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == parent && msg.wParam == kReportTimer) {
            reportTimer.reset();
            EnumChildWindows(parent, ReportChild, 0);
            std::fflush(stdout);
            parentWindow.Reset();  // takes the preview child with it; its loop then ends
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
