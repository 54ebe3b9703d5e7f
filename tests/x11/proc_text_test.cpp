#include "engine/x11/proc_text.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

TEST(ProcText, TheFirstModelNameOfCpuinfo) {
    const char* cpuinfo =
        "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n\n"
        "processor\t: 1\nmodel name\t: Other\n";
    EXPECT_EQ(CpuModelName(cpuinfo), "AMD Ryzen 7 5800X 8-Core Processor");
    EXPECT_EQ(CpuModelName("processor\t: 0\nFeatures\t: fp asimd\n"), "");  // some ARM kernels name no model
}

TEST(ProcText, StatTimesCountIdleInsideKernelAsWindowsDoes) {
    // user nice system idle iowait irq softirq steal guest guest_nice
    const std::optional<CpuTimes> times = CpuTimesFromStat("cpu  100 20 30 400 50 6 7 8 0 0\ncpu0 1 2 3 4\n");
    ASSERT_TRUE(times);
    EXPECT_EQ(times->idle, 450u);
    EXPECT_EQ(times->kernel, 30u + 6 + 7 + 8 + 450);
    EXPECT_EQ(times->user, 120u);

    // Old kernels stop after idle; the fields they lack count as zero.
    const std::optional<CpuTimes> old = CpuTimesFromStat("cpu 1 2 3 4\n");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->kernel, 3u + 4);
    EXPECT_FALSE(CpuTimesFromStat("intr 1 2 3\n"));
    EXPECT_FALSE(CpuTimesFromStat("cpu 1 2\n"));
}

TEST(ProcText, UsageFromTwoStatReadings) {
    CpuUsageSampler sampler;
    sampler.Baseline(*CpuTimesFromStat("cpu 100 0 100 800 0 0 0 0\n"));
    // 100 busy and 100 idle jiffies in between: half the time in use.
    EXPECT_DOUBLE_EQ(sampler.Sample(*CpuTimesFromStat("cpu 150 0 150 900 0 0 0 0\n")), 50.0);
}

}  // namespace
}  // namespace wsse
