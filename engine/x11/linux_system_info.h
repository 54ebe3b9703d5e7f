#pragma once
#include "engine/system_info.h"
#include "engine/usage_sampling.h"

namespace wsse {

// The overlay's facts on Linux: the processor name from /proc/cpuinfo, the
// memory from sysinfo, the first display adapter's name from libpci (none
// when the PCI bus cannot be read), all cleaned as on Windows.
void GatherSystemInfo(SystemInfo& info);

// The processor times of /proc/stat; false when they cannot be read.
bool ReadSystemTimes(CpuTimes& times);

}  // namespace wsse
