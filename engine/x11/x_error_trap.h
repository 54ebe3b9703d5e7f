#pragma once

namespace wsse {

// Xlib reports protocol errors through one process-wide handler whose default
// ends the program. The module's handler only remembers the last error, so a
// refused shared-memory attach becomes a fallback and a vanished window an
// orderly end instead of an exit in the middle of a frame.
void InstallXErrorHandler();

// The error code of the last error since the previous call (0: none), and forgets it.
int TakeXError();

}  // namespace wsse
