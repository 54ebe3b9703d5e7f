/*
 * Does nothing, so callers can run PrepareProcess without a platform check.
 */
#include "tools/render/process_setup.h"

namespace render_tool {

void PrepareProcess() {}

}  // namespace render_tool
