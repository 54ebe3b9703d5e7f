/*
 * Ends the preview's message loop when the window is destroyed and passes painting on to the paint
 * function.
 */
#include "engine/win32/run/preview_window.h"

namespace wsse {

LRESULT PreviewWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace wsse
