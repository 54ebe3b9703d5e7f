#include "engine/x11/x_error_trap.h"

#include <cstdio>
#include <mutex>

namespace wsse {
namespace {

// Written by Xlib's callback on the thread that made the call (the module's
// one X thread); the mutex only keeps the three fields together.
std::mutex errorMutex;
std::optional<XErrorRecord> lastError;

extern "C" int RememberXError(Display*, XErrorEvent* event) {
    std::lock_guard lock(errorMutex);
    lastError = XErrorRecord{event->error_code, event->resourceid, event->request_code};
    return 0;
}

}  // namespace

void InstallXErrorHandler() { XSetErrorHandler(RememberXError); }

std::optional<XErrorRecord> TakeXError(Display* display) {
    XSync(display, False);
    return TakeArrivedXError();
}

std::optional<XErrorRecord> TakeArrivedXError() {
    std::lock_guard lock(errorMutex);
    std::optional<XErrorRecord> error = lastError;
    lastError.reset();
    return error;
}

std::string DescribeXError(Display* display, const XErrorRecord& error) {
    char text[128] = {};
    XGetErrorText(display, error.code, text, sizeof text);
    char line[256];
    std::snprintf(line, sizeof line, "X error: %s (request %d, resource 0x%lx)", text, error.request, error.resource);
    return line;
}

}  // namespace wsse
