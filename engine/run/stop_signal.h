#pragma once

namespace wsse {

// SIGTERM (XScreenSaver's way to end a module) and SIGINT (Ctrl+C) only raise
// a flag; the loop that polls it gives up its frame in flight and returns.
void CatchStopSignals();
// True once either signal has arrived.
bool StopRequested();

}  // namespace wsse
