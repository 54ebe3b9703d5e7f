// The reference orbit ends at its nucleus' period when told the deepest view
// it serves, and only where Z truly comes back to 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/reference_orbit.h"

namespace {

using fractal::deep::ComputeReferenceOrbit;
using fractal::deep::FloatExp;
using fractal::deep::ParseDecimal;
using fractal::deep::ReferenceOrbit;

struct PeriodCase {
    const char* name;
    std::string re, im;
    const char* deepestView;  // "0": no period looked for
    int32_t limit;
    int32_t period;  // 0: runs to its escape or its limit
};

TEST(ReferenceOrbit, EndsAtItsNucleusPeriodOnly) {
    const std::vector<PeriodCase> cases = {
        {"c = 0, the nucleus of period 1", "0", "0", "1e-10", 1000, 1},
        {"c = -1, of period 2", "-1", "0", "1e-10", 1000, 2},
        {"the period-46 minibrot near c = i", "0.00000000000000015200609467559407569035954486455407",
         "1.00000000000000035755844194774754648080342670642929", "5e-32", 20000, 46},
        {"the same without a view: to the limit", "0.00000000000000015200609467559407569035954486455407",
         "1.00000000000000035755844194774754648080342670642929", "0", 20000, 0},
        // 2e-31 beside it, in a view of 1e-30: near, but not the nucleus.
        {"beside the period-46 nucleus", "0.00000000000000015200609467559409569035954486455407",
         "1.00000000000000035755844194774754648080342670642929", "1e-30", 20000, 0},
        {"inside the main cardioid, drawn to a fixed point that is not 0", "-0.1", "0", "1e-10", 1000, 0},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FloatExp view = *ParseDecimal(c.deepestView);
        const int64_t bits = fractal::deep::ReferencePrecisionBits(view.IsZero() ? FloatExp(1e-32) : view);
        const ReferenceOrbit orbit = ComputeReferenceOrbit(c.re, c.im, bits, c.limit, 256.0, nullptr, view);
        EXPECT_EQ(orbit.period, c.period);
        if (c.period > 0) {
            EXPECT_EQ(orbit.Length(), c.period);
            EXPECT_FALSE(orbit.escaped);
        } else {
            EXPECT_TRUE(orbit.escaped || orbit.Length() == c.limit) << orbit.Length();
        }
    }
}

}  // namespace
