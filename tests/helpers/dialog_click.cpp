// Clicks controls of another process's dialog, found by its title, in order:
//   dialog_click "Orbelle Settings" 1009 1
// Exit code 1 when the dialog or a control is missing. A click on a button that
// closes the dialog (OK, Cancel) comes last.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: dialog_click <dialog title> <control id>...\n");
        return 2;
    }
    HWND dialog = FindWindowW(nullptr, argv[1]);
    if (!dialog) return 1;
    for (int i = 2; i < argc; ++i) {
        HWND control = GetDlgItem(dialog, static_cast<int>(std::wcstol(argv[i], nullptr, 10)));
        if (!control) return 1;
        // Posted, not sent: a click that closes a modal dialog must not wait on it.
        PostMessageW(control, BM_CLICK, 0, 0);
        Sleep(200);
    }
    return 0;
}
