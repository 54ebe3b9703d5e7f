#pragma once
#include "engine/overlay/system_info.h"
#include "engine/overlay/usage_sampling.h"

namespace wsse {

// Reads the first graphics adapter's description (DXGI), the processor name
// (registry) and the installed memory, and fills info with the cleaned names.
void GatherSystemInfo(SystemInfo& info);

// The system's cumulative idle, kernel and user times; false when unreadable.
bool ReadSystemTimes(CpuTimes& times);

// Takes one processor usage sample; a failed read keeps the last figure and the baseline.
double SampleCpuUsage(CpuUsageSampler& sampler);

}  // namespace wsse
