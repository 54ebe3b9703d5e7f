/*
 * Measures how busy this process keeps the GPU, using Windows performance counters from pdh.dll,
 * looked up at run time. Setup opens a query, expands a wildcard into counter paths and adds them;
 * Sample then collects the query and sums the counters into the stored figure. Sample does nothing
 * until Setup has succeeded. The paths are expanded only in Setup, so engines that appear later go
 * uncounted until it runs again.
 */
#include "engine/win32/overlay/gpu_usage_query.h"

#include <pdhmsg.h>

#include <cwchar>

#include "engine/overlay/usage_sampling.h"
#include "engine/win32/system/system_library.h"

namespace wsse {

namespace {

struct PdhFunctions {
    decltype(&::PdhOpenQueryW) openQuery;
    decltype(&::PdhExpandWildCardPathW) expandWildCardPath;
    decltype(&::PdhAddCounterW) addCounter;
    decltype(&::PdhCollectQueryData) collectQueryData;
    decltype(&::PdhGetFormattedCounterValue) getFormattedCounterValue;
    decltype(&::PdhCloseQuery) closeQuery;
};

const PdhFunctions* Pdh() {
    return LoadSystemFunctions<PdhFunctions>(L"pdh.dll", [](SystemModule& m, PdhFunctions& f) {
        m.Find(f.openQuery, "PdhOpenQueryW")
            .Find(f.expandWildCardPath, "PdhExpandWildCardPathW")
            .Find(f.addCounter, "PdhAddCounterW")
            .Find(f.collectQueryData, "PdhCollectQueryData")
            .Find(f.getFormattedCounterValue, "PdhGetFormattedCounterValue")
            .Find(f.closeQuery, "PdhCloseQuery");
    });
}

// The counter paths of this process's GPU engines, as one list of
// zero-terminated strings ending with an empty one; empty when none.
std::vector<wchar_t> ExpandEngineCounterPaths(const PdhFunctions& pdh) {
    // Process 1234 gives pid_1234_*; the underscore after the id keeps process 12345 from
    // matching.
    wchar_t pattern[256];
    std::swprintf(pattern, 256, L"\\GPU Engine(pid_%lu_*)\\Utilization Percentage", GetCurrentProcessId());
    DWORD length = 0;
    // With no buffer, PDH answers PDH_MORE_DATA and the length needed; any other status means
    // there is no list to fetch.
    if (pdh.expandWildCardPath(nullptr, pattern, nullptr, &length, 0) != static_cast<PDH_STATUS>(PDH_MORE_DATA) ||
        length == 0)
        return {};
    std::vector<wchar_t> paths(length + 1, L'\0');  // one spare unit keeps the list terminated
    if (pdh.expandWildCardPath(nullptr, pattern, paths.data(), &length, 0) != ERROR_SUCCESS || paths[0] == L'\0')
        return {};
    return paths;
}

}  // namespace

// A query exists only when its functions were found.
void ClosePdhQuery(PDH_HQUERY query) { Pdh()->closeQuery(query); }

bool GpuUsageQuery::Setup() {
    Release();
    const PdhFunctions* pdh = Pdh();
    PDH_HQUERY query = nullptr;
    if (!pdh || pdh->openQuery(nullptr, 0, &query) != ERROR_SUCCESS) return false;
    query_.Reset(query);
    std::vector<wchar_t> paths = ExpandEngineCounterPaths(*pdh);
    // For "a\0bc\0\0" the path starts at 0, then 2, and stops at the empty string at 5.
    for (const wchar_t* path = paths.data(); !paths.empty() && *path; path += std::wcslen(path) + 1) {
        PDH_HCOUNTER counter = nullptr;
        if (pdh->addCounter(query_.Get(), path, 0, &counter) == ERROR_SUCCESS) counters_.push_back(counter);
    }
    if (counters_.empty()) {
        Release();
        return false;
    }
    pdh->collectQueryData(query_.Get());  // the first real sample then has a baseline
    ready_ = true;
    return true;
}

void GpuUsageQuery::Sample() {
    if (!ready_) return;
    const PdhFunctions* pdh = Pdh();
    if (pdh->collectQueryData(query_.Get()) != ERROR_SUCCESS) return;
    double sum = 0;
    for (PDH_HCOUNTER counter : counters_) {
        PDH_FMT_COUNTERVALUE value{};
        // A counter without a valid value adds nothing, while a failed collection above keeps the
        // previous figure.
        if (pdh->getFormattedCounterValue(counter, PDH_FMT_DOUBLE, nullptr, &value) == ERROR_SUCCESS)
            sum += value.doubleValue;
    }
    usagePercent_ = GpuUsagePercent(sum);
}

// Closing the query invalidates its counter handles, so both are dropped together.
void GpuUsageQuery::Release() {
    query_.Reset();
    counters_.clear();
    usagePercent_ = 0;
    ready_ = false;
}

}  // namespace wsse
