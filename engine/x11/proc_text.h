#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/overlay/usage_sampling.h"

namespace wsse {

// A whole file's text (a /proc or /sys file); empty if it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The first "model name" of /proc/cpuinfo's text; empty when there is none.
std::string CpuModelName(std::string_view cpuinfo);

// The system's processor times from the "cpu" line of /proc/stat's text, in
// the shape the usage sampler takes: idle is idle and iowait, kernel is the
// system, interrupt and stolen time plus that idle time (the kernel time
// includes the idle time, as Windows counts it), user is user and nice time.
std::optional<CpuTimes> CpuTimesFromStat(std::string_view stat);

// A PCI device as sysfs describes it in its "class", "vendor" and "device" files.
struct PciDeviceIds {
    uint32_t classCode = 0;  // base class, subclass and programming interface
    uint16_t vendor = 0;
    uint16_t device = 0;
};

// The ids from the three files' text ("0x030000\n", "0x10de\n", "0x2206\n");
// none when a file is empty, not hexadecimal, or out of range.
std::optional<PciDeviceIds> PciDeviceIdsFromSysfs(std::string_view classText, std::string_view vendorText,
                                                  std::string_view deviceText);

// Whether a class code is a display controller's (base class 0x03).
inline bool IsDisplayController(uint32_t classCode) { return classCode >> 16 == 0x03; }

}  // namespace wsse
