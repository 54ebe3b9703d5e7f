#include "fractal/deep/mpfr/minibrot_finder.h"

#include <cmath>
#include <string>

#include "fractal/deep/mpfr/ball_period.h"
#include "fractal/deep/mpfr/minibrot_size.h"
#include "fractal/deep/mpfr/mp_complex.h"
#include "fractal/deep/mpfr/mp_decimal_text.h"
#include "fractal/deep/mpfr/nucleus_newton.h"
#include "fractal/deep/reference_orbit.h"

namespace fractal::deep {
namespace {

// Bits over what a reference orbit of the same scale takes, so that the
// nucleus stays sharp well below the minibrot's size.
constexpr int64_t kGuardBits = 32;
// Newton's steps end in rounding noise a few units in the last place; a step
// within this many bits of the last place has converged.
constexpr int64_t kNoiseBits = 32;
// How far Newton's method may stray from the view before it is taken to
// diverge: far enough for a first step that overshoots, and no further.
constexpr double kWanderInRadii = 64.0;
// Each round takes the precision of the size the last one measured; a
// minibrot far smaller than its view needs a second, rarely a third.
constexpr int kPrecisionRounds = 4;

int64_t PrecisionFor(const FloatExp& scale) { return ReferencePrecisionBits(scale) + kGuardBits; }

FloatExp Smaller(const FloatExp& a, const FloatExp& b) { return a < b ? a : b; }

// |c| of points near the set is at most 2, so a step of this size is a few
// units in the last place of the nucleus.
FloatExp NewtonTolerance(int64_t bits) { return FloatExp(1.0, -(bits - kNoiseBits)); }

void SetFromDecimal(MpComplex& z, std::string_view re, std::string_view im) {
    mpfr_set_str(z.re.get(), std::string(re).c_str(), 10, MPFR_RNDN);
    mpfr_set_str(z.im.get(), std::string(im).c_str(), 10, MPFR_RNDN);
}

FloatExp Distance(const MpComplex& a, const MpComplex& b) {
    MpComplex difference(mpfr_get_prec(a.re.get()));
    Subtract(difference, a, b);
    return Modulus(difference);
}

bool IsPositiveFinite(const FloatExp& x) { return x.Mantissa() > 0.0 && std::isfinite(x.Mantissa()); }

// A nucleus of exactly this period, in or near the view, with a size to
// dive to.
bool IsNucleusNearView(const NucleusOrbit& orbit, const FloatExp& tolerance, const FloatExp& distance,
                       const FloatExp& radius) {
    return !(orbit.remainingStep > tolerance) && orbit.nearestLowerZero > tolerance &&
           !(distance > radius * kNucleusReachInRadii) && IsPositiveFinite(orbit.size);
}

MinibrotSearch Missed(SearchEnd end) { return {end, std::nullopt}; }

Minibrot Describe(const MpComplex& nucleus, int32_t period, const FloatExp& size, int64_t bits) {
    return {ToDecimalText(nucleus.re.get()), ToDecimalText(nucleus.im.get()), period, size, bits};
}

// Newton's method from the centre at the view's precision, then again at the
// precision of the size it measured, until that precision holds the minibrot.
MinibrotSearch NucleusNear(const MpComplex& centre, const FloatExp& radius, int32_t period,
                           const std::atomic<bool>* stop) {
    int64_t bits = mpfr_get_prec(centre.re.get());
    MpComplex nucleus(static_cast<mpfr_prec_t>(bits));
    Assign(nucleus, centre);
    for (int round = 0; round < kPrecisionRounds; ++round) {
        const NewtonLimits limits{NewtonTolerance(bits), radius * kWanderInRadii};
        const SearchEnd newton = NewtonToNucleus(nucleus, period, limits, stop);
        if (newton != SearchEnd::kFound) return Missed(newton);
        const std::optional<NucleusOrbit> orbit = MeasureNucleusOrbit(nucleus, period, stop);
        if (!orbit) return Missed(SearchEnd::kStopped);
        if (!IsNucleusNearView(*orbit, limits.tolerance, Distance(nucleus, centre), radius)) {
            return Missed(SearchEnd::kNoNucleus);
        }
        const int64_t needed = PrecisionFor(Smaller(radius, orbit->size));
        if (needed <= bits) return {SearchEnd::kFound, Describe(nucleus, period, orbit->size, bits)};
        bits = needed;
        ChangePrecision(nucleus, static_cast<mpfr_prec_t>(bits));
    }
    return Missed(SearchEnd::kNoNucleus);
}

}  // namespace

MinibrotSearch FindMinibrot(std::string_view re, std::string_view im, const FloatExp& radius,
                            int32_t maxPeriod, const std::atomic<bool>* stop) {
    MpComplex centre(static_cast<mpfr_prec_t>(PrecisionFor(radius)));
    SetFromDecimal(centre, re, im);
    const PeriodSearch period = FindBallPeriod(centre, radius, maxPeriod, stop);
    if (period.end != SearchEnd::kFound) return Missed(period.end);
    return NucleusNear(centre, radius, period.period, stop);
}

}  // namespace fractal::deep
