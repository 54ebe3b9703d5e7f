#pragma once
#include <windows.h>
#include <pdh.h>

#include <cstdint>
#include <vector>

#include "engine/win32/system/handle.h"

namespace wsse {

void ClosePdhQuery(PDH_HQUERY query);  // also removes its counters

struct PdhQueryTraits {
    using Handle = PDH_HQUERY;
    static PDH_HQUERY Invalid() { return nullptr; }
    static void Close(PDH_HQUERY h) { ClosePdhQuery(h); }
};
using UniquePdhQuery = Unique<PdhQueryTraits>;

// This process's share of the graphics adapter, summed over its GPU engine
// counters. Set up lazily after the first frame; a failed set-up leaves the
// figure at its last value (0 at first) and is not retried until Release.
class GpuUsageQuery {
public:
    GpuUsageQuery() = default;
    GpuUsageQuery(const GpuUsageQuery&) = delete;
    GpuUsageQuery& operator=(const GpuUsageQuery&) = delete;

    bool Setup();
    void Sample();
    // Closes the query and forgets the counters and the figure.
    void Release();

    bool Ready() const { return ready_; }
    int32_t UsagePercent() const { return usagePercent_; }

private:
    UniquePdhQuery query_;
    std::vector<PDH_HCOUNTER> counters_;
    int32_t usagePercent_ = 0;
    bool ready_ = false;
};

}  // namespace wsse
