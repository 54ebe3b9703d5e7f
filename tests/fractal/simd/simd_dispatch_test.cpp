#include "fractal/simd/simd_dispatch.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fractal {
namespace {

struct DispatchCase {
    const char* name;
    CpuFeatures features;
    const char* simdVariable;
    SimdPath expected;
};

constexpr CpuFeatures kAvx512{true, true, true};

const DispatchCase kDispatchCases[] = {
    {"avx512_machine", kAvx512, nullptr, SimdPath::Avx512},
    {"avx512_forced_to_avx2", kAvx512, "avx2", SimdPath::Avx2},
    {"other_values_mean_best", kAvx512, "avx512", SimdPath::Avx512},
    {"empty_value_means_best", kAvx512, "", SimdPath::Avx512},
    {"value_is_exact", kAvx512, "AVX2", SimdPath::Avx512},
    {"no_avx512", CpuFeatures{}, nullptr, SimdPath::Avx2},
    {"no_avx512_forced", CpuFeatures{}, "avx2", SimdPath::Avx2},
    {"no_avx512_asked_for_more", CpuFeatures{}, "avx512", SimdPath::Avx2},
    {"without_dq", {true, false, true}, nullptr, SimdPath::Avx2},
    // The processor has it, but the system would not save the registers.
    {"state_not_saved", {true, true, false}, nullptr, SimdPath::Avx2},
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class SimdDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(SimdDispatchTest, ChoosesThePath) {
    const DispatchCase& c = GetParam();
    EXPECT_EQ(ChooseSimdPath(c.features, c.simdVariable), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimdDispatchTest, ::testing::ValuesIn(kDispatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The process's path is the choice for this processor and this environment,
// and one the processor runs.
TEST(SimdDispatchTest, ActivePathFollowsThisProcessor) {
    const SimdPath active = ActiveSimdPath();
    EXPECT_EQ(active, ChooseSimdPath(DetectCpuFeatures(), std::getenv("ORBELLE_SIMD")));
    EXPECT_TRUE(CanRunSimdPath(active));
    EXPECT_TRUE(CanRunSimdPath(SimdPath::Avx2));
}

}  // namespace
}  // namespace fractal
