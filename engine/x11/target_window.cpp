/*
 * Creates or adopts the X window to draw into, then follows its size and watches for its end. Open
 * builds the object and reads the window's visual, depth and size before handing it out. After
 * that, each Pump empties the event queue through HandleEvent, which updates the stored size and
 * collects what the caller must act on. Errors arrive by a second path, the record kept by the
 * process-wide X error handler, which therefore has to be installed beforehand.
 */
#include "engine/x11/target_window.h"

#include <X11/keysym.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/x11/x_error_trap.h"

namespace wsse {

std::optional<Window> DaemonWindow(const char* environmentValue) {
    if (!environmentValue || !*environmentValue) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long id = std::strtoul(environmentValue, &end, 0);
    // Trailing characters are refused, as is 0, which is X's None. Base 0 picks the notation from
    // the prefix: "0x1a" is 26, and a leading 0 alone means octal.
    if (errno != 0 || *end != '\0' || id == 0) return std::nullopt;
    return static_cast<Window>(id);
}

TargetWindow::TargetWindow(Display* display, Window id, bool own)
    : display_(display), id_(id), own_(own ? OwnedWindow(display, id) : OwnedWindow()) {}

std::optional<TargetWindow> TargetWindow::Open(Display* display, WindowChoice choice, Window given,
                                               std::string& error) {
    const int screen = DefaultScreen(display);
    if (choice == WindowChoice::Own) {
        const Window id = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kOwnWidth, kOwnHeight, 0,
                                              BlackPixel(display, screen), BlackPixel(display, screen));
        // Ownership starts right after creation, so a failed return below destroys the window too.
        TargetWindow window(display, id, true);
        XStoreName(display, id, "Orbelle");
        window.protocols_ = XInternAtom(display, "WM_PROTOCOLS", False);
        window.deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
        // With this protocol set, the window manager sends a message on closing, which HandleEvent
        // turns into quit, instead of cutting the connection.
        XSetWMProtocols(display, id, &window.deleteWindow_, 1);
        XSelectInput(display, id, KeyPressMask | StructureNotifyMask);
        XMapWindow(display, id);
        if (!window.ReadAttributes()) return std::nullopt;
        // Moving empties the local's owned handle, so the window is destroyed once, with the
        // returned object.
        return window;
    }
    const Window id = choice == WindowChoice::Existing ? given : RootWindow(display, screen);
    TargetWindow window(display, id, false);
    // Drops any earlier error, so that it isn't blamed on this window by ReadAttributes.
    TakeXError(display);
    if (!window.ReadAttributes()) {
        char message[64];
        std::snprintf(message, sizeof message, "cannot use window 0x%lx", static_cast<unsigned long>(id));
        error = message;
        return std::nullopt;
    }
    // Its size changes and its end reach this program too; the window stays its owner's.
    XSelectInput(display, id, StructureNotifyMask);
    return window;
}

bool TargetWindow::ReadAttributes() {
    XWindowAttributes attributes{};
    // The fields are written only after both checks, so a failure leaves the old values in place.
    // TakeXError also brings in errors from requests sent earlier.
    if (!XGetWindowAttributes(display_, id_, &attributes) || TakeXError(display_)) return false;
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    width_ = attributes.width;
    height_ = attributes.height;
    return true;
}

WindowEvents TargetWindow::Pump() {
    WindowEvents events;
    // XNextEvent blocks on an empty queue, so XPending is asked before each call. It also flushes
    // the requests still waiting to be sent.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        HandleEvent(event, events);
    }
    // A window destroyed by its owner shows up as an error on the next request
    // that names it: an orderly end. Any other error is a failure.
    if (const std::optional<XErrorRecord> error = TakeArrivedXError()) {
        // Window requests fail with BadWindow and drawing requests with BadDrawable. The id must
        // match too: either code for another resource is a failure.
        const bool windowGone = (error->code == BadWindow || error->code == BadDrawable) && error->resource == id_;
        if (windowGone) {
            events.quit = true;
        } else {
            events.failure = DescribeXError(display_, *error);
        }
    }
    return events;
}

void TargetWindow::HandleEvent(const XEvent& event, WindowEvents& events) {
    switch (event.type) {
    case ConfigureNotify:
        // This event also reports moves and restacking, so only a real change of size counts as a
        // resize.
        if (event.xconfigure.window == id_ &&
            (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
            width_ = event.xconfigure.width;
            height_ = event.xconfigure.height;
            events.resized = true;
        }
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == id_) events.quit = true;
        break;
    case ClientMessage:
        // Format 32 means the data is held as longs, so l[0] is the field to read. For an adopted
        // window protocols_ stays None and client messages are ignored.
        if (protocols_ != None && event.xclient.message_type == protocols_ && event.xclient.format == 32 &&
            static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) {
            events.quit = true;
        }
        break;
    case KeyPress: {
        XKeyEvent key = event.xkey;
        // Index 0 is the key's unshifted symbol, so q quits with Shift or Caps Lock on as well.
        const KeySym symbol = XLookupKeysym(&key, 0);
        if (symbol == XK_Escape || symbol == XK_q) events.quit = true;
        break;
    }
    default:
        break;
    }
}

}  // namespace wsse
