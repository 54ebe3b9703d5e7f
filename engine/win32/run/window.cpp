/*
 * Ties a Win32 window to a C++ object from creation to destruction. Create passes the object
 * along, StaticWindowProc stores it in the window's user data on WM_NCCREATE, and later messages
 * go from there to the virtual HandleMessage. Either side may end first: the object detaches
 * itself before destroying the window, and the window clears the object's handle when it goes on
 * its own.
 */
#include "engine/win32/run/window.h"

#include <iterator>

#include "engine/text/text_format.h"
#include "engine/win32/system/handle.h"

namespace wsse {

// A derived destructor may already have called this; the second call finds no handle and no
// registered class and does nothing.
Window::~Window() { DestroyWindowAndClass(); }

void Window::DestroyWindowAndClass() {
    paint = nullptr;
    if (hwnd) {
        // Detach first, so the messages of the destruction (WM_DESTROY among
        // them) no longer reach this half-destroyed object.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
        hwnd = nullptr;
    }
    // Comes after the window is destroyed, since a class cannot be unregistered while a window of
    // it exists.
    if (classRegistered && instance) {
        UnregisterClassW(className, instance);
        classRegistered = false;
    }
}

bool Window::Create(HINSTANCE moduleInstance, const wchar_t* name, const wchar_t* title, DWORD style, DWORD exStyle,
                    int x, int y, int w, int h, HWND parent) {
    instance = moduleInstance;
    CopyText(className, static_cast<int>(std::size(className)), name ? name : L"");

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StaticWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = className;
    // If the class already exists the flag stays false, so this object does not unregister what it
    // did not register.
    if (RegisterClassExW(&wc)) classRegistered = true;

    hwnd = CreateWindowExW(exStyle, className, title, style, x, y, w, h, parent, nullptr, instance, this);
    return hwnd != nullptr;
}

LRESULT CALLBACK Window::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (self) {
            self->hwnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
    // attached yet.
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = self->HandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Gone without us (a preview's parent takes its child along): forget the handle.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd = nullptr;
    }
    return result;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Window::Paint() {
    // Created even without a paint function, because BeginPaint is what clears the pending update
    // region.
    PaintScope scope(hwnd);
    if (paint) paint(scope.Get(), width, height);
}

}  // namespace wsse
