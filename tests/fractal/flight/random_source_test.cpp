/*
 * Checks how two 32-bit outputs become one double from 0 up to but not including 1, that a draw
 * takes them in order, and that threads share one generator.
 */
#include "fractal/flight/random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace fractal {
namespace {

TEST(RandomSourceTest, UnitRealTakesLowBitsFromTheFirstOutputAndHighBitsFromTheSecond) {
    struct Case {
        uint32_t first, second;
        double expected;
    };
    // The value is (first >> 11) * 2^-53 + second * 2^-32: 0x800 >> 11 is 1, giving 2^-53, and
    // 0x80000000 is 2^31, giving 0.5.
    const Case cases[] = {
        {0, 0, 0.0},
        {0x7FF, 0, 0.0},                              // the first output's low 11 bits are dropped
        {0x800, 0, std::ldexp(1.0, -53)},
        {0, 1, std::ldexp(1.0, -32)},
        {0, 0x80000000u, 0.5},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1 - std::ldexp(1.0, -53)},   // the largest value stays below 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << " " << c.second);
        EXPECT_EQ(UnitRealFrom(c.first, c.second), c.expected);
    }
}

TEST(RandomSourceTest, UnitRealDrawsTwoOutputsInOrder) {
    std::mt19937 generator(77);
    std::mt19937 copy = generator;
    const uint32_t first = NextValue(copy);
    const uint32_t second = NextValue(copy);
    EXPECT_EQ(UnitReal(generator), UnitRealFrom(first, second));
    // Equal states show that exactly two outputs were drawn.
    EXPECT_EQ(generator, copy);

    std::mt19937 again(77);
    EXPECT_EQ(UniformReal(again, -0.0015, 0.0015), -0.0015 + UnitRealFrom(first, second) * 0.003);
}

TEST(RandomSourceTest, SharedGeneratorIsOneInstanceForEveryThread) {
    std::vector<std::mt19937*> seen(4, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes only its own element of a vector already at full size, so no lock is
    // needed; the joins come before the reads.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &RandomSource(); });
    for (std::thread& t : threads) t.join();
    for (std::mt19937* g : seen) EXPECT_EQ(g, &RandomSource());
}

}  // namespace
}  // namespace fractal
