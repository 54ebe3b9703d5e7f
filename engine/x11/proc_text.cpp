#include "engine/x11/proc_text.h"

#include <array>
#include <cstdint>
#include <sstream>

namespace wsse {

std::string CpuModelName(std::string_view cpuinfo) {
    std::istringstream lines{std::string(cpuinfo)};
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("model name", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

std::optional<CpuTimes> CpuTimesFromStat(std::string_view stat) {
    std::istringstream text{std::string(stat.substr(0, stat.find('\n')))};
    std::string label;
    // user nice system idle iowait irq softirq steal
    std::array<uint64_t, 8> fields{};
    if (!(text >> label) || label != "cpu") return std::nullopt;
    for (size_t i = 0; i < 4; ++i) {
        if (!(text >> fields[i])) return std::nullopt;
    }
    for (size_t i = 4; i < fields.size() && (text >> fields[i]); ++i) {
    }
    const auto [user, nice, system, idle, iowait, irq, softirq, steal] = fields;
    CpuTimes times;
    times.idle = idle + iowait;
    times.kernel = system + irq + softirq + steal + times.idle;
    times.user = user + nice;
    return times;
}

}  // namespace wsse
