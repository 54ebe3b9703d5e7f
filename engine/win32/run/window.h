#pragma once
#include <windows.h>

#include <functional>

namespace wsse {

// Called on WM_PAINT with the paint DC and the window's width and height.
using PaintFunction = std::function<void(HDC dc, int width, int height)>;

// Binds a Win32 window to an object: the class's window procedure forwards
// every message to HandleMessage of the object stored in the window's user data.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Registers the class (an existing class is no error) and creates the window.
    bool Create(HINSTANCE instance, const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x,
                int y, int width, int height, HWND parent);

    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd = nullptr;
    HINSTANCE instance = nullptr;
    bool classRegistered = false;
    wchar_t className[64] = {};
    PaintFunction paint;
    int width = 0;
    int height = 0;

protected:
    // Detaches the object, destroys the window and unregisters the class it registered.
    void DestroyWindowAndClass();
    // BeginPaint, the paint function, EndPaint.
    void Paint();
};

}  // namespace wsse
