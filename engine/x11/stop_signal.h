#pragma once

namespace wsse {

// SIGTERM (the daemon's way to end a module) and SIGINT only raise a flag;
// the loop sees it on its next pass, gives up the frame in flight and returns.
void CatchStopSignals();
bool StopRequested();

}  // namespace wsse
