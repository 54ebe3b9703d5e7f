#pragma once

namespace render_tool {

// What the platform wants done before anything else runs: on Windows, DLLs
// load from the system folder only, so that no copy planted beside the tool
// runs in its place.
void PrepareProcess();

}  // namespace render_tool
