#pragma once
#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace wsse {

// Xlib reports protocol errors through one process-wide handler whose default
// ends the program. The module's handler only remembers the last error, so a
// refused shared-memory attach becomes a fallback and a vanished window an
// orderly end instead of an exit in the middle of a frame; every other error
// is reported and ends the module.
void InstallXErrorHandler();

// What the last error was about.
struct XErrorRecord {
    int code = 0;                  // BadWindow, BadMatch, BadAlloc, ...
    unsigned long resource = 0;    // the window, drawable or other id it names
    int request = 0;               // the major opcode of the failed request
};

// The last error since the previous call, and forgets it. It syncs with the
// server first, so that the errors of every request made so far have arrived.
std::optional<XErrorRecord> TakeXError(Display* display);

// The same without the round trip: the last error that has arrived so far.
std::optional<XErrorRecord> TakeArrivedXError();

// A line for the error: Xlib's text for the code, the request and the resource.
std::string DescribeXError(Display* display, const XErrorRecord& error);

}  // namespace wsse
