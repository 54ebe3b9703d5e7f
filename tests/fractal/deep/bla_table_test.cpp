#include <gtest/gtest.h>

#include <complex>
#include <string>

#include "fractal/deep/bla_table.h"

namespace {

using fractal::deep::BlaStep;
using fractal::deep::BlaTable;
using fractal::deep::ReferenceOrbit;
using Cx = std::complex<double>;

// Z(0) .. Z(length) of a point inside the main cardioid, where |2 Z| < 1
// keeps every merged step's radius positive.
ReferenceOrbit CardioidOrbit(int32_t length) {
    const Cx c(0.1, 0.2);
    ReferenceOrbit orbit;
    Cx z = 0.0;
    for (int32_t m = 0; m <= length; ++m) {
        orbit.re.push_back(z.real());
        orbit.im.push_back(z.imag());
        z = z * z + c;
    }
    return orbit;
}

// `length` linear single steps z' = 2 Z(m) z + c from index m.
Cx LinearSteps(const ReferenceOrbit& orbit, int32_t m, int32_t length, Cx z, Cx c) {
    for (int32_t i = 0; i < length; ++i) z = 2.0 * Cx(orbit.re[m + i], orbit.im[m + i]) * z + c;
    return z;
}

// Whatever the orbit's length (odd levels carry their last step up), every
// step found is exactly as long as the single steps it stands for, ends
// within the orbit and the room, and the one from the start spans the orbit.
TEST(BlaTable, EveryStepFoundIsTheSingleStepsItSpans) {
    const Cx z0(0.3, -0.1), c(0.01, 0.02);
    for (int32_t orbitLength : {2, 3, 14, 21, 64, 65, 100}) {
        const ReferenceOrbit orbit = CardioidOrbit(orbitLength);
        const BlaTable<double> table(orbit, 1e-20);
        for (int32_t m = 1; m < orbitLength; ++m) {
            for (int64_t room : {int64_t{1}, int64_t{3}, int64_t{8}, int64_t{1000}}) {
                SCOPED_TRACE("orbit " + std::to_string(orbitLength) + ", m " + std::to_string(m) + ", room " +
                             std::to_string(room));
                int32_t length = 0;
                const BlaStep<double>* step = table.Find(m, 0.0, room, length);
                ASSERT_NE(step, nullptr);
                EXPECT_LE(length, room);
                ASSERT_LE(m + length, orbitLength);
                const Cx a(step->a.re, step->a.im), b(step->b.re, step->b.im);
                const Cx want = LinearSteps(orbit, m, length, z0, c);
                EXPECT_LT(std::abs(a * z0 + b * c - want), 1e-12 * std::abs(want));
            }
        }
        int32_t whole = 0;
        table.Find(1, 0.0, orbitLength, whole);
        EXPECT_EQ(whole, orbitLength - 1) << "orbit " << orbitLength;
    }
}

}  // namespace
