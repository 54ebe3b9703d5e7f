/*
 * Checks the hardware figures of the overlay from raw system values to display values. The
 * cleaning functions are tested by themselves first, then through FillSystemInfo, which picks a
 * fallback for a missing name, cleans it and writes it into fixed-size buffers. The fallbacks
 * depend on the current UI language, a setting the tests share, so the fixture restores it. The
 * usage tests feed made-up readings, so nothing here depends on the machine running them.
 */
#include "engine/overlay/system_info.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/overlay/name_cleaning.h"
#include "engine/text/ui_language.h"
#include "engine/overlay/usage_sampling.h"

namespace wsse {
namespace {

TEST(NameCleaning, ProcessorNames) {
    struct Case { const wchar_t* raw; const wchar_t* shown; };
    const Case cases[] = {
        {L"AMD Ryzen 7 5800X 8-Core Processor", L"AMD Ryzen 7 5800X 8-Core"},
        {L"AMD Ryzen 5 5600G with Radeon Graphics", L"AMD Ryzen 5 5600G"},
        {L"AMD Ryzen 5 2400G with Radeon Vega Graphics    ", L"AMD Ryzen 5 2400G"},
        {L"   Intel Xeon   E5-2680\tv4", L"Intel Xeon E5-2680\tv4"},  // padded; tabs inside stay
        // A mark takes the space after it along, like every removed word, and so joins its neighbours.
        {L"Intel(R) Core(TM) i7 CPU         920  @ 2.67GHz", L"IntelCorei7 920 @ 2.67GHz"},
        {L"processorPROCESSOR cpu", L""},  // case-insensitive, also inside words, again from the same place
    };
    for (const Case& c : cases) EXPECT_EQ(CleanCpuName(c.raw), c.shown) << std::wstring(c.raw).size();
}

// Vendor names and the word Graphics go, so "Intel(R) UHD Graphics 630" ends as "UHD 630".
// CleanCpuName differs here: it keeps AMD and Intel.
TEST(NameCleaning, AdapterNames) {
    struct Case { const wchar_t* raw; const wchar_t* shown; };
    const Case cases[] = {
        {L"NVIDIA GeForce GTX 970", L"GeForce GTX 970"},
        {L"Intel(R) UHD Graphics 630", L"UHD 630"},
        {L"AMD Radeon(TM) Graphics", L"Radeon"},
        {L"Microsoft Basic Render Driver", L"Basic Render Driver"},
        {L"Radeon\u2122 RX 6800\u00AE", L"RadeonRX 6800"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanGpuName(c.raw), c.shown);
}

class SystemInfoTest : public ::testing::Test {
protected:
    // TearDown also runs after a failed ASSERT, so a test that switched to German can't change the
    // fallback texts the next test expects.
    void TearDown() override { SetCurrentUiLanguage(English); }
};

TEST_F(SystemInfoTest, MissingNamesBecomeTheCleanedFallbacks) {
    SystemInfo info;
    FillSystemInfo(info, L"  \t ", L"", std::nullopt);
    EXPECT_STREQ(info.cpuName, L"Unknown");  // the word CPU goes: the line already says "CPU: "
    EXPECT_STREQ(info.gpuName, L"Unknown GPU");
    EXPECT_EQ(info.ramGb, 0);

    // The language is read when the info is filled, so switching it needs another fill. GPU
    // survives the adapter cleaning, while CPU is cut from the processor fallback.
    SetCurrentUiLanguage(German);
    FillSystemInfo(info, L"", L"", std::nullopt);
    EXPECT_STREQ(info.cpuName, L"Unbekannte");
    EXPECT_STREQ(info.gpuName, L"Unbekannte GPU");
}

TEST_F(SystemInfoTest, NamesAreCleanedAndMemoryRounded) {
    SystemInfo info;
    constexpr uint64_t kGiB = uint64_t{1} << 30;
    // 15.6 GiB rounds to 16. Sizes count in units of 2^30 bytes.
    FillSystemInfo(info, L"  AMD Ryzen 7 5800X 8-Core Processor", L"NVIDIA GeForce GTX 970", 15 * kGiB + 6 * kGiB / 10);
    EXPECT_STREQ(info.cpuName, L"AMD Ryzen 7 5800X 8-Core");
    EXPECT_STREQ(info.gpuName, L"GeForce GTX 970");
    EXPECT_EQ(info.ramGb, 16);

    EXPECT_EQ(RamGigabytes(15 * kGiB + 4 * kGiB / 10), 15);
    EXPECT_EQ(RamGigabytes(15 * kGiB + kGiB / 2), 16);  // halves round up
    EXPECT_EQ(RamGigabytes(0), 0);
}

TEST_F(SystemInfoTest, LongAdapterNamesAreCutNotOverrun) {
    SystemInfo info;
    std::wstring longName(1000, L'x');
    FillSystemInfo(info, longName, longName, std::nullopt);
    // Building a string from the array stops at the terminator, so this length shows both the cut
    // and the zero in the last element.
    EXPECT_EQ(std::wstring(info.gpuName).size(), size_t{kHardwareNameCapacity - 1});
    EXPECT_EQ(std::wstring(info.cpuName).size(), size_t{kHardwareNameCapacity - 1});
}

// Device names as the PCI database gives them: no vendor, the product in brackets.
TEST(NameCleaning, PciDeviceNames) {
    // A closed, non-empty bracket pair replaces the whole name by its content; otherwise the name
    // stays, trimmed. Words such as Graphics are kept, unlike in CleanGpuName.
    const struct {
        const wchar_t* raw;
        const wchar_t* shown;
    } cases[] = {
        {L"GA102 [GeForce RTX 3080]", L"GeForce RTX 3080"},
        {L"TU117M [GeForce GTX 1650 Mobile / Max-Q]", L"GeForce GTX 1650 Mobile / Max-Q"},
        {L"Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]", L"Radeon RX 6800/6800 XT / 6900 XT"},
        {L"Cezanne [Radeon Vega Series / Radeon Vega Mobile Series]", L"Radeon Vega Series / Radeon Vega Mobile Series"},
        {L"Alder Lake-P Integrated Graphics Controller", L"Alder Lake-P Integrated Graphics Controller"},
        {L"CometLake-S GT2 [UHD Graphics 630]", L"UHD Graphics 630"},
        {L"SVGA II Adapter", L"SVGA II Adapter"},
        {L"  GK208B  [GeForce GT 710] ", L"GeForce GT 710"},
        {L"Odd [] name", L"Odd [] name"},            // empty brackets name no product
        {L"Unclosed [bracket", L"Unclosed [bracket"},
        {L"Arc(TM) A770 Graphics", L"ArcA770 Graphics"},  // marks go as everywhere
    };
    for (const auto& c : cases) EXPECT_EQ(CleanPciDeviceName(c.raw), c.shown) << c.raw;
}

TEST_F(SystemInfoTest, PciDeviceNamesKeepTheirWords) {
    SystemInfo info;
    FillSystemInfo(info, L"cpu", L"Alder Lake-P Integrated Graphics Controller", std::nullopt,
                   GpuNameSource::PciDeviceName);
    EXPECT_STREQ(info.gpuName, L"Alder Lake-P Integrated Graphics Controller");
    // An empty PCI name takes the same fallback as an empty adapter name.
    FillSystemInfo(info, L"cpu", L"", std::nullopt, GpuNameSource::PciDeviceName);
    EXPECT_STREQ(info.gpuName, L"Unknown GPU");
}

TEST(CpuUsageSampler, BusyShareOfTheTimeBetweenReadings) {
    CpuUsageSampler sampler;
    sampler.Baseline({1000, 5000, 3000});
    EXPECT_DOUBLE_EQ(sampler.Sample({1000, 5000, 3000}), 0.0) << "no time passed: 0, not a division by zero";
    // 400 idle of 1000 ticks (the kernel time includes the idle time): 60 % busy.
    EXPECT_DOUBLE_EQ(sampler.Sample({1400, 5600, 3400}), 60.0);
    // Percent repeats the last result without needing a new reading.
    EXPECT_DOUBLE_EQ(sampler.Percent(), 60.0);
    // Each sample becomes the start of the next. Here idle and kernel both grow by 1000 and user
    // by 0, so nothing was busy; measured from the first baseline it would be 30 %.
    EXPECT_DOUBLE_EQ(sampler.Sample({2400, 6600, 3400}), 0.0) << "all idle";
}

// Halves round up, and the result is held to 0 through 100. A computed value therefore can't be
// negative, which FormatGpuUsageSuffix treats as nothing measured.
TEST(GpuUsagePercent, RoundedAndKeptInRange) {
    EXPECT_EQ(GpuUsagePercent(0.0), 0);
    EXPECT_EQ(GpuUsagePercent(41.5), 42);
    EXPECT_EQ(GpuUsagePercent(41.49), 41);
    EXPECT_EQ(GpuUsagePercent(173.0), 100);  // several engines busy at once
    EXPECT_EQ(GpuUsagePercent(-3.0), 0);
}

}  // namespace
}  // namespace wsse
