#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/x11/x11_owners.h"

namespace wsse {

// Where the module draws.
enum class WindowChoice {
    Own,       // a window of its own, ended by Esc, q or closing it
    Root,      // the daemon's window (XSCREENSAVER_WINDOW), else the root window
    Existing,  // a window given by id (the settings program's preview)
};

// What the window asked of the loop since the last look.
struct WindowEvents {
    bool quit = false;     // Esc, q, closed, or the window is gone
    bool resized = false;  // Width() and Height() changed
    std::string failure;   // an X error other than the window's end: what it was
};

// The window the module draws into: its own, or one it was given, whose size
// it follows. Only a window it created is destroyed with it.
class TargetWindow {
public:
    static constexpr int32_t kOwnWidth = 1280;
    static constexpr int32_t kOwnHeight = 720;

    // Opens or adopts the window; none (and a message in error) when the given one cannot be used.
    static std::optional<TargetWindow> Open(Display* display, WindowChoice choice, Window given, std::string& error);

    Window Id() const { return id_; }
    Visual* GetVisual() const { return visual_; }
    int Depth() const { return depth_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // Handles the events that arrived, without waiting.
    WindowEvents Pump();

private:
    TargetWindow(Display* display, Window id, bool own);
    bool ReadAttributes();
    void HandleEvent(const XEvent& event, WindowEvents& events);

    Display* display_;
    Window id_;
    OwnedWindow own_;  // empty for a window that was given
    Atom protocols_ = None;
    Atom deleteWindow_ = None;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// The window the daemon names in XSCREENSAVER_WINDOW (decimal or 0x hex); none when unset or unreadable.
std::optional<Window> DaemonWindow(const char* environmentValue);

}  // namespace wsse
