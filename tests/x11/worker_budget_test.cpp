/*
 * Checks the arithmetic that leads from processors and cgroup limits to a number of workers. A
 * limit is a quota divided by its period, and the processors left are shared among the running
 * modules, with at least one worker for each.
 */
#include "engine/x11/worker_budget.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

TEST(WorkerBudget, CgroupLimitsInProcessors) {
    EXPECT_DOUBLE_EQ(*CpuMaxProcessors("150000 100000\n"), 1.5);
    EXPECT_DOUBLE_EQ(*CpuMaxProcessors("400000 100000"), 4.0);
    EXPECT_DOUBLE_EQ(*CfsQuotaProcessors("50000\n", "100000\n"), 0.5);
    // Text without a usable quota and period gives no limit at all, rather than a limit of zero.
    for (const char* none : {"max 100000\n", "", "100000", "abc 100000", "0 100000", "100000 0"}) {
        EXPECT_FALSE(CpuMaxProcessors(none)) << none;
    }
    EXPECT_FALSE(CfsQuotaProcessors("-1\n", "100000\n")) << "no quota";
    EXPECT_FALSE(CfsQuotaProcessors("", ""));
}

TEST(WorkerBudget, CgroupPathOfEachVersion) {
    // The version 2 line has an empty controller list, so "" selects it.
    const char* hybrid = "12:cpu,cpuacct:/user.slice\n4:memory:/a\n0::/user.slice/session-2.scope\n";
    EXPECT_EQ(CgroupPath(hybrid, ""), "/user.slice/session-2.scope");
    EXPECT_EQ(CgroupPath(hybrid, "cpu"), "/user.slice");
    EXPECT_EQ(CgroupPath("0::/\n", ""), "/");
    EXPECT_EQ(CgroupPath("1:cpuacct:/x\n", "cpu"), "") << "cpuacct is not cpu";
    EXPECT_EQ(CgroupPath("garbage\n", ""), "");
}

TEST(WorkerBudget, UsableProcessorsAndEachModulesShare) {
    EXPECT_EQ(UsableProcessors(16, std::nullopt), 16);
    EXPECT_EQ(UsableProcessors(16, 2.5), 3) << "a part of a processor counts as one";
    EXPECT_EQ(UsableProcessors(2, 8.0), 2) << "the affinity mask is tighter";
    EXPECT_EQ(UsableProcessors(0, std::nullopt), 1);
    EXPECT_EQ(UsableProcessors(4, 0.2), 1);
    // Shares round down, as 12 among 5 gives 2, but not below one; zero modules count as one.
    const struct {
        int32_t pool;
        int32_t modules;
        int32_t each;
    } shares[] = {{12, 1, 12}, {12, 2, 6}, {12, 5, 2}, {1, 2, 1}, {6, 0, 6}, {3, 4, 1}};
    for (const auto& c : shares) EXPECT_EQ(ModuleWorkerCount(c.pool, c.modules), c.each) << c.pool << "/" << c.modules;
}

}  // namespace
}  // namespace wsse
