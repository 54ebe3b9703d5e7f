/*
 * Works out how many processors this process may use and how a worker pool is split between
 * modules. The affinity mask gives a count, and the cgroup files may give a lower, fractional
 * limit; UsableProcessors joins the two into a whole number. The reading of system state sits in
 * the helpers at the top, while the functions declared in the header mostly parse text or
 * calculate from their arguments. Unreadable or missing limits count as no limit, and the results
 * for processors and workers never drop below one.
 */
#include "engine/x11/worker_budget.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/x11/proc_text.h"

namespace wsse {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

std::optional<int64_t> WholeNumber(std::string_view text) {
    text = Trimmed(text);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "max" gives none, which callers take as no limit.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> QuotaOverPeriod(std::optional<int64_t> quota, std::optional<int64_t> period) {
    // A quota of -1 ends here as no limit, and the test on the period rules out a division by
    // zero. 150000 over 100000 gives 1.5.
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    return static_cast<double>(*quota) / static_cast<double>(*period);
}

// Whether a comma-separated list ("cpu,cpuacct") names the controller.
bool ListsController(std::string_view controllers, std::string_view controller) {
    while (true) {
        const size_t comma = controllers.find(',');
        // Whole entries are compared, so "cpu" is found in "cpu,cpuacct" but not in "cpuset".
        // Without a comma, substr takes all that is left.
        if (controllers.substr(0, comma) == controller) return true;
        if (comma == std::string_view::npos) return false;
        controllers.remove_prefix(comma + 1);
    }
}

int32_t AffinityProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Zero stands for an unreadable mask; UsableProcessors raises it to one.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

// The tightest limit of the process's cgroup and those above it.
std::optional<double> CgroupLimit() {
    const std::string cgroups = ReadWholeFile("/proc/self/cgroup");
    const std::filesystem::path root = "/sys/fs/cgroup";
    std::optional<double> tightest;
    auto take = [&tightest](std::optional<double> limit) {
        // An absent limit never replaces one already found.
        if (limit && (!tightest || *limit < *tightest)) tightest = limit;
    };
    if (const std::string v2 = CgroupPath(cgroups, ""); !v2.empty()) {
        // relative_path drops the leading slash; joining an absolute path would discard root. For
        // "/a/b" the loop reads a/b, then a, then root itself.
        for (std::filesystem::path level = root / std::filesystem::path(v2).relative_path();; level = level.parent_path()) {
            // A parent's limit binds its children as well: 4 processors in a group below one with
            // 1.5 leaves 1.5.
            take(CpuMaxProcessors(ReadWholeFile(level / "cpu.max")));
            if (level == root || !level.has_parent_path()) break;
        }
    }
    if (const std::string v1 = CgroupPath(cgroups, "cpu"); !v1.empty()) {
        // The controller may be mounted under either name. A file that isn't there reads as empty
        // text and so adds no limit.
        for (const char* mount : {"cpu", "cpu,cpuacct"}) {
            const std::filesystem::path level = root / mount / std::filesystem::path(v1).relative_path();
            take(CfsQuotaProcessors(ReadWholeFile(level / "cpu.cfs_quota_us"), ReadWholeFile(level / "cpu.cfs_period_us")));
        }
    }
    return tightest;
}

}  // namespace

std::optional<double> CpuMaxProcessors(std::string_view cpuMax) {
    cpuMax = Trimmed(cpuMax);
    const size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    return QuotaOverPeriod(WholeNumber(cpuMax.substr(0, space)), WholeNumber(cpuMax.substr(space + 1)));
}

std::optional<double> CfsQuotaProcessors(std::string_view quota, std::string_view period) {
    return QuotaOverPeriod(WholeNumber(quota), WholeNumber(period));
}

std::string CgroupPath(std::string_view procSelfCgroup, std::string_view controller) {
    while (!procSelfCgroup.empty()) {
        const size_t end = procSelfCgroup.find('\n');
        const std::string_view line = procSelfCgroup.substr(0, end);
        // The rest is moved on before the line is examined, so the continue below can't loop on
        // the same line.
        procSelfCgroup = end == std::string_view::npos ? std::string_view() : procSelfCgroup.substr(end + 1);
        // hierarchy-id:controllers:path; v2's line is "0::path".
        const size_t first = line.find(':');
        // Only the first two colons separate fields; later ones belong to the path.
        const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        // An empty controller asks for the v2 line: "0::/a" gives "/a". With "cpu",
        // "4:cpu,cpuacct:/b" gives "/b".
        const bool matches = controller.empty() ? line.substr(0, first) == "0" && controllers.empty()
                                                : ListsController(controllers, controller);
        if (matches) return std::string(line.substr(second + 1));
    }
    return {};
}

int32_t UsableProcessors(int32_t affinityProcessors, std::optional<double> cgroupLimit) {
    int32_t usable = std::max(affinityProcessors, 1);
    // Rounding up turns 1.5 into 2 and keeps 0.5 from becoming 0. A limit of 8 with 4 processors
    // in the mask stays 4.
    if (cgroupLimit && *cgroupLimit > 0) usable = std::min(usable, static_cast<int32_t>(std::ceil(*cgroupLimit)));
    return std::max(usable, 1);
}

int32_t ModuleWorkerCount(int32_t poolWorkers, int32_t modules) {
    // Division rounds down: 16 workers for 3 modules are 5 each, and 2 for 4 are raised to 1 each.
    // The inner max avoids dividing by zero.
    return std::max(1, poolWorkers / std::max(modules, 1));
}

int32_t ProcessorsForThisProcess() { return UsableProcessors(AffinityProcessors(), CgroupLimit()); }

}  // namespace wsse
