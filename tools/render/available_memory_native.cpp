#include <unistd.h>

#include <fstream>
#include <string>

#include "tools/render/available_memory.h"

namespace render_tool {
namespace {

// MemAvailable counts the page cache the kernel would give up, which free
// pages alone (_SC_AVPHYS_PAGES) leave out; kernels before 3.14 lack it.
std::optional<uint64_t> MemAvailableLine() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name, unit;
    uint64_t kilobytes = 0;
    while (meminfo >> name >> kilobytes) {
        std::getline(meminfo, unit);
        if (name == "MemAvailable:") return kilobytes * 1024;
    }
    return std::nullopt;
}

}  // namespace

std::optional<uint64_t> AvailablePhysicalMemory() {
    if (const std::optional<uint64_t> available = MemAvailableLine()) return available;
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return std::nullopt;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

}  // namespace render_tool
