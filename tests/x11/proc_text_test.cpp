#include "engine/x11/proc_text.h"

#include <gtest/gtest.h>

#include <span>

#include "engine/x11/linux_system_info.h"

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

// iowait counts as idle and may go down between readings: that reading gives
// no figure (the last one stays) and becomes the baseline; no figure ever
// leaves 0..100.
TEST(ProcText, UsageStaysInRangeWhenACounterGoesDown) {
    struct Step {
        const char* stat;
        double percent;
    };
    const Step steps[] = {
        {"cpu 1000 0 1000 8000 500\n", 0.0},   // the baseline
        {"cpu 1100 0 1000 8000 490\n", 0.0},   // iowait went down: nothing counted yet
        {"cpu 1200 0 1000 8100 490\n", 50.0},  // counted from the reading before
        {"cpu 1200 0 1000 8100 480\n", 50.0},  // down again: the last figure stays
        {"cpu 1500 0 1000 8100 480\n", 100.0},
        {"cpu 1500 0 1000 8200 480\n", 0.0},
    };
    CpuUsageSampler sampler;
    sampler.Baseline(*CpuTimesFromStat(steps[0].stat));
    for (const Step& step : std::span(steps).subspan(1)) {
        EXPECT_DOUBLE_EQ(sampler.Sample(*CpuTimesFromStat(step.stat)), step.percent) << step.stat;
    }
}

TEST(ProcText, PciIdsFromSysfsFiles) {
    const std::optional<PciDeviceIds> nvidia = PciDeviceIdsFromSysfs("0x030000\n", "0x10de\n", "0x2206\n");
    ASSERT_TRUE(nvidia);
    EXPECT_EQ(nvidia->classCode, 0x030000u);
    EXPECT_EQ(nvidia->vendor, 0x10de);
    EXPECT_EQ(nvidia->device, 0x2206);
    EXPECT_TRUE(IsDisplayController(nvidia->classCode));
    EXPECT_TRUE(IsDisplayController(0x038000));   // "other" display controller
    EXPECT_FALSE(IsDisplayController(0x060000));  // a host bridge
    const struct {
        const char* classText;
        const char* vendorText;
    } bad[] = {{"", "0x10de"}, {"0x030000", ""}, {"030000", "0x10de"}, {"0x03zz00", "0x10de"},
               {"0x1030000", "0x10de"}, {"0x030000", "0x110de"}, {"0x", "0x10de"}};
    for (const auto& c : bad) EXPECT_FALSE(PciDeviceIdsFromSysfs(c.classText, c.vendorText, "0x1\n")) << c.classText;
}

// The names come from the system's PCI database, so only what no version of
// it changes is checked.
TEST(ProcText, PciDeviceNamesFromTheDatabase) {
    EXPECT_NE(PciDeviceName(0x10de, 0x2206).find("GeForce RTX 3080"), std::string::npos) << PciDeviceName(0x10de, 0x2206);
    EXPECT_EQ(PciDeviceName(0xfffe, 0xfffe), "") << "unknown ids give no name";
}

}  // namespace
}  // namespace wsse
