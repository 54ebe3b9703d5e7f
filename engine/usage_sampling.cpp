/*
 * Turns CPU time counters and a summed GPU load into percentages.
 */
#include "engine/usage_sampling.h"

#include <algorithm>
#include <cmath>

namespace wsse {

double CpuUsageSampler::Sample(const CpuTimes& now) {
    // Unsigned differences: correct even if a counter wrapped.
    uint64_t idle = now.idle - previous_.idle;
    // Idle is treated as part of kernel time: deltas of idle 75, kernel 80 and user 20 give 25
    // percent.
    uint64_t total = (now.kernel - previous_.kernel) + (now.user - previous_.user);
    percent_ = total == 0 ? 0.0 : (1.0 - static_cast<double>(idle) / static_cast<double>(total)) * 100.0;
    previous_ = now;
    return percent_;
}

int32_t GpuUsagePercent(double summedEngineUtilisation) {
    double rounded = std::trunc(summedEngineUtilisation + 0.5);
    // The negated test catches NaN, which fails every ordered comparison.
    if (!(rounded > 0)) return 0;  // also NaN
    return static_cast<int32_t>(std::min(rounded, 100.0));
}

}  // namespace wsse
