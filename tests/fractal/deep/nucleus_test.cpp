// The nucleus of a period: Newton's method from a start 0.00088 off the
// period-3 nucleus on the real axis, under limits that let it arrive or stop
// it short, and what the orbit of a nucleus tells of its minibrot.
#include <gtest/gtest.h>

#include <optional>

#include "fractal/deep/mpfr/minibrot_size.h"
#include "fractal/deep/mpfr/nucleus_newton.h"

namespace {

using fractal::deep::FloatExp;
using fractal::deep::MeasureNucleusOrbit;
using fractal::deep::Modulus;
using fractal::deep::MpComplex;
using fractal::deep::NewtonLimits;
using fractal::deep::NewtonToNucleus;
using fractal::deep::NucleusOrbit;
using fractal::deep::SearchEnd;
using fractal::deep::Subtract;

constexpr mpfr_prec_t kBits = 200;
constexpr const char* kPeriod3Nucleus = "-1.75487766624669276004950889635852869189460661777279314398928";

// A point on the real axis.
struct RealPoint : MpComplex {
    explicit RealPoint(const char* re) : MpComplex(kBits) {
        mpfr_set_str(this->re.get(), re, 10, MPFR_RNDN);
        mpfr_set_zero(im.get(), 1);
    }
};

FloatExp DistanceToNucleus(const MpComplex& c) {
    RealPoint difference(kPeriod3Nucleus);
    Subtract(difference, c, difference);
    return Modulus(difference);
}

TEST(NucleusNewton, ArrivesOrGivesUpAtItsLimits) {
    const FloatExp tolerance(1.0, -170);
    struct Case {
        const char* name;
        NewtonLimits limits;
        SearchEnd end;
    };
    const Case cases[] = {
        {"room to arrive", {tolerance, FloatExp(0.1), 64}, SearchEnd::kFound},
        {"may not stray as far as the nucleus", {tolerance, FloatExp(1e-4), 64}, SearchEnd::kNoNucleus},
        {"too few steps for quadratic convergence", {tolerance, FloatExp(0.1), 3}, SearchEnd::kNoNucleus},
    };
    for (const Case& c : cases) {
        RealPoint start("-1.754");
        EXPECT_EQ(NewtonToNucleus(start, 3, c.limits, nullptr), c.end) << c.name;
        if (c.end == SearchEnd::kFound) {
            EXPECT_LT(DistanceToNucleus(start), FloatExp(1e-50)) << c.name;
        }
    }
}

TEST(NucleusOrbit, MeasuresTheWholeSetAsOneAndTellsALowerPeriod) {
    const std::optional<NucleusOrbit> wholeSet = MeasureNucleusOrbit(RealPoint("0"), 1, nullptr);
    ASSERT_TRUE(wholeSet);
    EXPECT_EQ(wholeSet->size.ToDouble(), 1.0);

    // The period-3 nucleus is a zero of z(6) too, but a minibrot of period 3.
    const std::optional<NucleusOrbit> own = MeasureNucleusOrbit(RealPoint(kPeriod3Nucleus), 3, nullptr);
    const std::optional<NucleusOrbit> doubled = MeasureNucleusOrbit(RealPoint(kPeriod3Nucleus), 6, nullptr);
    ASSERT_TRUE(own && doubled);
    EXPECT_LT(own->remainingStep, FloatExp(1e-55));
    EXPECT_GT(own->nearestLowerZero, FloatExp(0.1));
    EXPECT_LT(doubled->nearestLowerZero, FloatExp(1e-55));
}

}  // namespace
