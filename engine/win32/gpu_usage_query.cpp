#include "engine/win32/gpu_usage_query.h"

#include <pdhmsg.h>

#include <cwchar>

#include "engine/usage_sampling.h"

namespace wsse {

namespace {

// The counter paths of this process's GPU engines, as one list of
// zero-terminated strings ending with an empty one; empty when none.
std::vector<wchar_t> ExpandEngineCounterPaths() {
    wchar_t pattern[256];
    std::swprintf(pattern, 256, L"\\GPU Engine(pid_%lu_*)\\Utilization Percentage", GetCurrentProcessId());
    DWORD length = 0;
    if (PdhExpandWildCardPathW(nullptr, pattern, nullptr, &length, 0) != static_cast<PDH_STATUS>(PDH_MORE_DATA) ||
        length == 0)
        return {};
    std::vector<wchar_t> paths(length + 1, L'\0');  // one spare unit keeps the list terminated
    if (PdhExpandWildCardPathW(nullptr, pattern, paths.data(), &length, 0) != ERROR_SUCCESS || paths[0] == L'\0')
        return {};
    return paths;
}

}  // namespace

bool GpuUsageQuery::Setup() {
    Release();
    PDH_HQUERY query = nullptr;
    if (PdhOpenQueryW(nullptr, 0, &query) != ERROR_SUCCESS) return false;
    query_.Reset(query);
    std::vector<wchar_t> paths = ExpandEngineCounterPaths();
    for (const wchar_t* path = paths.data(); !paths.empty() && *path; path += std::wcslen(path) + 1) {
        PDH_HCOUNTER counter = nullptr;
        if (PdhAddCounterW(query_.Get(), path, 0, &counter) == ERROR_SUCCESS) counters_.push_back(counter);
    }
    if (counters_.empty()) {
        Release();
        return false;
    }
    PdhCollectQueryData(query_.Get());  // the first real sample then has a baseline
    ready_ = true;
    return true;
}

void GpuUsageQuery::Sample() {
    if (!ready_ || PdhCollectQueryData(query_.Get()) != ERROR_SUCCESS) return;
    double sum = 0;
    for (PDH_HCOUNTER counter : counters_) {
        PDH_FMT_COUNTERVALUE value{};
        if (PdhGetFormattedCounterValue(counter, PDH_FMT_DOUBLE, nullptr, &value) == ERROR_SUCCESS)
            sum += value.doubleValue;
    }
    usagePercent_ = GpuUsagePercent(sum);
}

void GpuUsageQuery::Release() {
    query_.Reset();
    counters_.clear();
    usagePercent_ = 0;
    ready_ = false;
}

}  // namespace wsse
