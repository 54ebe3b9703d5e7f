#pragma once
#include <cstdint>
#include <string>

#include "engine/overlay/system_info.h"
#include "engine/overlay/usage_sampling.h"

namespace wsse {

// The overlay's facts on Linux: the processor name from /proc/cpuinfo, the
// memory from sysinfo, the first display controller from sysfs's PCI devices
// (none when the bus cannot be read) named by libpci's database.
void GatherSystemInfo(SystemInfo& info);

// A PCI device's name in libpci's database ("GA102 [GeForce RTX 3080]");
// empty when the database does not know it or cannot be read.
std::string PciDeviceName(uint16_t vendor, uint16_t device);

// The processor times of /proc/stat; false when they cannot be read.
bool ReadSystemTimes(CpuTimes& times);

}  // namespace wsse
