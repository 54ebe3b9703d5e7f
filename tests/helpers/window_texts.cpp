// Reads another process's dialog, as a screen reader would:
//   window_texts <title>               -> one line per child window: id, class, style (hex), text
//   window_texts <title> click <id>    -> presses the button with that id
// Exit code 1 when no such window exists, 3 when it does not answer within 2 seconds.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

bool hung = false;

std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                             &ignored))
        hung = true;
    for (wchar_t& c : text)
        if (c == L'\n') c = L'|';
    return text;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    wchar_t className[128] = {};
    GetClassNameW(child, className, 128);
    std::wstring text = TextOf(child);
    char utf8[4096] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("%d\t%ls\t%08lx\t%s\n", GetDlgCtrlID(child), className,
                static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE)), utf8);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) return 1;
    if (argc >= 4 && std::wcscmp(argv[2], L"click") == 0) {
        HWND button = GetDlgItem(window, _wtoi(argv[3]));
        if (!button) return 1;
        PostMessageW(button, BM_CLICK, 0, 0);
        return 0;
    }
    EnumChildWindows(window, PrintChild, 0);
    return hung ? 3 : 0;
}
