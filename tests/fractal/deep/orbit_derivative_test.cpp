#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fractal/deep/orbit_derivative.h"

namespace {

using fractal::deep::Complex;
using fractal::deep::FloatExp;
using fractal::deep::OrbitDerivative;

// A run of equal factors, as 2 z of single steps (in doubles) or as the A
// of approximated steps (in FloatExp).
struct Factors {
    FloatExp re, im;
    int count;
};

struct DerivativeCase {
    const char* name;
    std::vector<Factors> factors;
    bool attracted;
};

// With a limit of 100 iterations the product must fall below 0.01 / 100^2 =
// 1e-6: 2^-19 is above it, 2^-20 below.
TEST(OrbitDerivative, CheckAttractionOnlyOnceTheProductIsSmall) {
    const std::vector<DerivativeCase> cases = {
        {"a multiplier of modulus 1 forever", {{0.6, 0.8, 100000}}, false},
        {"halved 19 times", {{0.5, 0.0, 19}}, false},
        {"halved 20 times", {{0.5, 0.0, 20}}, true},
        {"rotated and shrunk", {{0.0, 0.5, 20}}, true},
        {"far past the double range and back to 1", {{FloatExp(1.0, 100), 0.0, 30}, {FloatExp(1.0, -100), 0.0, 30}}, false},
        {"far past it, back, then halved 20 times",
         {{FloatExp(1.0, 100), 0.0, 30}, {FloatExp(1.0, -100), 0.0, 30}, {0.5, 0.0, 20}}, true},
        {"far below the double range and back to 1", {{FloatExp(1.0, -90), 0.0, 30}, {FloatExp(1.0, 90), 0.0, 30}}, false},
        {"one step far below it", {{FloatExp(1.0, -3000), 0.0, 1}}, true},
        {"parts far apart: the small one vanishes beside the large",
         {{FloatExp(1.0, 2000), FloatExp(1.0, -2000), 1}, {FloatExp(1.0, -2000), 0.0, 1}}, false},
        {"an iterate exactly at 0 (the nucleus)", {{3.0, 0.0, 5}, {0.0, 0.0, 1}}, true},
    };
    for (const DerivativeCase& c : cases) {
        SCOPED_TRACE(c.name);
        OrbitDerivative approximated(100), single(100);
        bool singleInRange = true;
        for (const Factors& f : c.factors) {
            const double re = f.re.ToDouble(), im = f.im.ToDouble();
            singleInRange = singleInRange && std::abs(re) + std::abs(im) < 1e300 && (re != 0.0 || f.re.IsZero());
            for (int k = 0; k < f.count; ++k) {
                approximated.Approximated(Complex<FloatExp>{f.re, f.im});
                single.StepFrom(Complex<double>{re / 2.0, im / 2.0});
                // As the loop checks: every few single steps, not between them.
                if (k % OrbitDerivative::kSingleStepsBetweenChecks == 0) single.CheckAttraction();
            }
        }
        EXPECT_EQ(approximated.CheckAttraction(), c.attracted);
        if (singleInRange) {
            EXPECT_EQ(single.CheckAttraction(), c.attracted) << "in doubles";
        }
    }
}

// A step from an iterate closer to 0 than doubles reach, taken in FloatExp.
TEST(OrbitDerivative, StepsFromIteratesBelowTheDoubleRange) {
    OrbitDerivative d(100);
    d.Approximated(Complex<FloatExp>{FloatExp(1.0, 3000), 0.0});
    d.StepFrom(Complex<FloatExp>{FloatExp(1.0, -3001), 0.0});  // times 2^-3000: back to 1
    EXPECT_FALSE(d.CheckAttraction());
    d.StepFrom(Complex<FloatExp>{FloatExp(1.0, -21), 0.0});  // times 2^-20
    EXPECT_TRUE(d.CheckAttraction());
}

// The longer the limit, the further the product must fall: an escaping orbit
// may crawl past a cusp for longer, its product falling further meanwhile.
TEST(OrbitDerivative, TheThresholdFallsWithTheSquareOfTheLimit) {
    for (const auto& [limit, below] : {std::pair{100, 1e-6}, std::pair{10000, 1e-10}, std::pair{1000000, 1e-14}}) {
        SCOPED_TRACE(limit);
        OrbitDerivative above(limit), under(limit);
        above.Approximated(Complex<double>{below * 1.01, 0.0});
        under.Approximated(Complex<double>{0.0, below * 0.99});
        EXPECT_FALSE(above.CheckAttraction());
        EXPECT_TRUE(under.CheckAttraction());
    }
}

}  // namespace
