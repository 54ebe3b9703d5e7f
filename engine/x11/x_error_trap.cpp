#include "engine/x11/x_error_trap.h"

#include <X11/Xlib.h>

#include <atomic>

namespace wsse {
namespace {

// Written by Xlib's callback, on the thread that made the call; atomic for clarity, not need.
std::atomic<int> lastError{0};

extern "C" int RememberXError(Display*, XErrorEvent* event) {
    lastError.store(event->error_code);
    return 0;
}

}  // namespace

void InstallXErrorHandler() { XSetErrorHandler(RememberXError); }

int TakeXError() { return lastError.exchange(0); }

}  // namespace wsse
