#pragma once

namespace render_tool {

// From this call on, Ctrl-C (SIGINT) and SIGTERM no longer end the process at
// once: they only raise a flag that a long render polls, so it can clear away
// its partial output before it exits.
void CatchInterrupts();

// True once an interrupt has arrived.
bool Interrupted();

}  // namespace render_tool
