/*
 * Leaves the work to one engine call and reports nothing back.
 */
#include "engine/win32/system/system_library.h"
#include "tools/render/process_setup.h"

namespace render_tool {

void PrepareProcess() { wsse::LoadLibrariesFromSystemFolderOnly(); }

}  // namespace render_tool
