/*
 * Turns the text of /proc and /sys files into a processor name, processor times and PCI ids.
 * Reading is kept apart from parsing: one function touches the file system, and the parsers work
 * on whatever text they are handed. They share no state, and a missing required part yields an
 * empty result.
 */
#include "engine/x11/proc_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace wsse {

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    // Streams to the end instead of asking for a size first, because /proc files report a size of
    // zero.
    text << file.rdbuf();
    return text.str();
}

std::string CpuModelName(std::string_view cpuinfo) {
    std::istringstream lines{std::string(cpuinfo)};
    for (std::string line; std::getline(lines, line);) {
        // Searching backwards from position 0 can match only at the line's start, so this is a
        // prefix test.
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
    // The label must be exactly "cpu": a single processor's line, such as "cpu0", is refused.
    if (!(text >> label) || label != "cpu") return std::nullopt;
    for (size_t i = 0; i < 4; ++i) {
        if (!(text >> fields[i])) return std::nullopt;
    }
    // These four are optional; a line that ends early leaves the rest at zero.
    for (size_t i = 4; i < fields.size() && (text >> fields[i]); ++i) {
    }
    const auto [user, nice, system, idle, iowait, irq, softirq, steal] = fields;
    CpuTimes times;
    times.idle = idle + iowait;
    // "cpu 10 1 5 100 4 1 2 3" gives idle 104, kernel 5 + 1 + 2 + 3 + 104 = 115 and user 11.
    times.kernel = system + irq + softirq + steal + times.idle;
    times.user = user + nice;
    return times;
}

namespace {

std::optional<uint32_t> SysfsHex(std::string_view text, uint32_t limit) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
    // from_chars takes no "0x" prefix in base 16, so it is cut off here.
    text.remove_prefix(2);
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Parsing must reach the end of the text, so "0x10dg" is refused. The limit also keeps the
    // later casts to 16 bits from losing anything.
    if (ec != std::errc() || end != text.data() + text.size() || value > limit) return std::nullopt;
    return value;
}

}  // namespace

std::optional<PciDeviceIds> PciDeviceIdsFromSysfs(std::string_view classText, std::string_view vendorText,
                                                  std::string_view deviceText) {
    const std::optional<uint32_t> classCode = SysfsHex(classText, 0xFFFFFF);
    const std::optional<uint32_t> vendor = SysfsHex(vendorText, 0xFFFF);
    const std::optional<uint32_t> device = SysfsHex(deviceText, 0xFFFF);
    if (!classCode || !vendor || !device) return std::nullopt;
    return PciDeviceIds{*classCode, static_cast<uint16_t>(*vendor), static_cast<uint16_t>(*device)};
}

}  // namespace wsse
