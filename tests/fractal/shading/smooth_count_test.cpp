#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "fractal/shading/smooth_count.h"

namespace fractal::kernel {
namespace {

double Log2One(double x) {
    alignas(32) double out[4];
    _mm256_store_pd(out, Log2(_mm256_set1_pd(x)));
    return out[0];
}

TEST(SmoothCountTest, Log2AgreesWithTheLibrary) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> exponent(-1000.0, 1000.0);
    for (int k = 0; k < 20000; ++k) {
        const double x = std::exp2(exponent(random));
        const double expected = std::log2(x);
        // A few units in the last place of the result, or of 1 near x = 1.
        EXPECT_NEAR(Log2One(x), expected, 4e-16 * std::max(1.0, std::abs(expected))) << x;
    }
    for (double x : {1.0, 2.0, 0.5, 65536.0, 1.4142135623730951, 1.4142135623730954, 3.0}) {
        EXPECT_NEAR(Log2One(x), std::log2(x), 4e-16 * std::max(1.0, std::abs(std::log2(x)))) << x;
    }
}

// The smooth count, as float, against the formula with the library's log2:
// equal but for a rare last-place rounding of the float.
TEST(SmoothCountTest, MatchesTheFormulaWithLibraryLogarithms) {
    std::mt19937_64 random(9);
    std::uniform_real_distribution<double> modulus(65536.0, 4.3e9);
    std::uniform_int_distribution<int32_t> index(1, 9998);
    int differing = 0;
    for (int k = 0; k < 100000; ++k) {
        const int32_t i = index(random);
        const double p = modulus(random);
        const double exact = std::min(std::max(i + 1 - std::log2(std::log2(p) / 2), 0.01), 9999.0);
        const float expected = static_cast<float>(exact);
        const float actual = SmoothCount(i, p, 10000);
        if (actual != expected) {
            ++differing;
            EXPECT_EQ(std::abs(std::nextafter(expected, actual) - actual), 0.0f) << i << " " << p;
        }
    }
    EXPECT_LT(differing, 10);
    EXPECT_EQ(SmoothCount(1, 1e6, 1000), 0.01f);  // raised to the floor
}

// Moduli from other radii take the general path; in a group, each lane's
// count depends on its own modulus alone, so a sample gets the same bits
// alone and beside samples of either path.
TEST(SmoothCountTest, EveryModulusAndGroupingAgree) {
    const double moduli[] = {4.5, 1000.0, 46000.0, 65536.5, 3e5, 4.2e9, 8.6e9, 1e12, 1e100, 1e300};
    for (double p : moduli) {
        const double exact = std::min(std::max(40 + 1 - std::log2(std::log2(p) / 2), 0.01), 999.0);
        const float alone = SmoothCount(40, p, 1000);
        EXPECT_NEAR(alone, exact, 1e-5) << p;
        for (double neighbour : {5.0, 1e6, 1e200}) {
            alignas(16) float group[4];
            _mm_store_ps(group, SmoothCounts(_mm256_set1_pd(40.0), _mm256_setr_pd(neighbour, p, neighbour, 1e9), 1000));
            EXPECT_EQ(group[1], alone) << p << " beside " << neighbour;
        }
    }
}

}  // namespace
}  // namespace fractal::kernel
