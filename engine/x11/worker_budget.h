#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wsse {

// How many render workers a module takes. XScreenSaver runs one module per
// monitor, so the machine's pool, sized for the processors this process may
// use, is shared among them.

// The processors a cgroup's limit allows, from cgroup v2's "cpu.max"
// ("150000 100000" is 1.5; "max 100000" is no limit); none without a limit
// or for text it cannot read.
std::optional<double> CpuMaxProcessors(std::string_view cpuMax);

// The same from cgroup v1's "cpu.cfs_quota_us" and "cpu.cfs_period_us" (a
// quota of -1 is no limit).
std::optional<double> CfsQuotaProcessors(std::string_view quota, std::string_view period);

// The cgroup v2 path of /proc/self/cgroup's text (its "0::" line), or the
// v1 path of its cpu controller when v1 is given; empty for none.
std::string CgroupPath(std::string_view procSelfCgroup, std::string_view controller);

// Processors that may be used: the affinity mask's count, cut to the cgroup
// limit (rounded up), at least one.
int32_t UsableProcessors(int32_t affinityProcessors, std::optional<double> cgroupLimit);

// Workers for one of `modules` modules that share a pool of poolWorkers (the
// content's rule for the usable processors): an even share, at least one.
int32_t ModuleWorkerCount(int32_t poolWorkers, int32_t modules);

// Reads the affinity mask and the cgroup limits (v2's cpu.max up the tree,
// else v1's quota) of this process.
int32_t ProcessorsForThisProcess();

}  // namespace wsse
