#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/usage_sampling.h"

namespace wsse {

// The first "model name" of /proc/cpuinfo's text; empty when there is none.
std::string CpuModelName(std::string_view cpuinfo);

// The system's processor times from the "cpu" line of /proc/stat's text, in
// the shape the usage sampler takes: idle is idle and iowait, kernel is the
// system, interrupt and stolen time plus that idle time (the kernel time
// includes the idle time, as Windows counts it), user is user and nice time.
std::optional<CpuTimes> CpuTimesFromStat(std::string_view stat);

}  // namespace wsse
