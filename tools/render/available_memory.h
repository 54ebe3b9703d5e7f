#pragma once
#include <cstdint>
#include <optional>

namespace render_tool {

// Bytes of physical memory the tool could take now without pushing other
// programs out to disk; nothing if the system does not say.
std::optional<uint64_t> AvailablePhysicalMemory();

}  // namespace render_tool
