/*
 * Reports the physical memory that Windows counts as available.
 */
#include <windows.h>

#include "tools/render/available_memory.h"

namespace render_tool {

std::optional<uint64_t> AvailablePhysicalMemory() {
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is set first.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    return status.ullAvailPhys;
}

}  // namespace render_tool
