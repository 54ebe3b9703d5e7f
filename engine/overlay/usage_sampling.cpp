/*
 * Turns raw counters into percentages from 0 to 100. Without a Baseline call, the first Sample
 * covers the counters' whole run.
 */
#include "engine/overlay/usage_sampling.h"

#include <algorithm>
#include <cmath>

namespace wsse {

double CpuUsageSampler::Sample(const CpuTimes& now) {
    const bool counted = now.idle >= previous_.idle && now.kernel >= previous_.kernel && now.user >= previous_.user;
    if (counted) {
        const uint64_t idle = now.idle - previous_.idle;
        const uint64_t total = (now.kernel - previous_.kernel) + (now.user - previous_.user);
        // Differences of 60 idle, 80 kernel and 20 user give 1 - 60 / 100, so 40 percent.
        const double busy = total == 0 ? 0.0 : 1.0 - static_cast<double>(idle) / static_cast<double>(total);
        percent_ = std::clamp(busy, 0.0, 1.0) * 100.0;
    }
    previous_ = now;
    return percent_;
}

int32_t GpuUsagePercent(double summedEngineUtilisation) {
    double rounded = std::trunc(summedEngineUtilisation + 0.5);
    if (!(rounded > 0)) return 0;  // also NaN
    // Limiting before the cast keeps huge sums from overflowing the integer.
    return static_cast<int32_t>(std::min(rounded, 100.0));
}

}  // namespace wsse
