#pragma once
#include <X11/Xlib.h>

#include <cstdint>

namespace wsse {

// The monitors of the display as Xinerama lists them, a mirrored monitor (the
// same rectangle again) counted once: XScreenSaver runs one module on each.
// One where Xinerama is not active.
int32_t MonitorCount(Display* display);

}  // namespace wsse
