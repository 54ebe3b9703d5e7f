#pragma once
#include <cstdint>

namespace wsse {

// The system's cumulative processor times in 100-ns units, as Windows reports
// them: the kernel time includes the idle time.
struct CpuTimes {
    uint64_t idle = 0;
    uint64_t kernel = 0;
    uint64_t user = 0;
};

// Processor usage between two readings of the system times.
class CpuUsageSampler {
public:
    // The first reading, taken just before the loop starts.
    void Baseline(const CpuTimes& now) { previous_ = now; }
    // Usage since the previous reading in percent, within 0..100; that reading
    // becomes the new baseline. A counter that went down (Linux's iowait may)
    // gives no figure: the last one stays, and counting starts again from here.
    double Sample(const CpuTimes& now);
    double Percent() const { return percent_; }

private:
    CpuTimes previous_;
    double percent_ = 0;
};

// Several busy GPU engines can sum above 100: the figure is rounded and kept in 0..100.
int32_t GpuUsagePercent(double summedEngineUtilisation);

}  // namespace wsse
