#include "fractal/deep/mpfr/ball_period.h"

namespace fractal::deep {
namespace {

// A point whose iterate lies past 2 escapes, so once the whole ball lies
// past it no point of the disc is in the set.
const FloatExp kEscapeRadius(2.0);

// For c = centre + d with |d| <= r(1), Z(n) = z(n) + e(n) and
// e(n+1) = 2 z(n) e(n) + e(n)^2 + d, so |e(n+1)| <= 2 |z(n)| r(n) + r(n)^2 + r(1).
FloatExp NextRadius(const FloatExp& radius, const FloatExp& orbitModulus, const FloatExp& discRadius) {
    return FloatExp(2.0) * orbitModulus * radius + radius * radius + discRadius;
}

}  // namespace

PeriodSearch FindBallPeriod(const MpComplex& centre, const FloatExp& radius, int32_t maxPeriod,
                            const std::atomic<bool>* stop) {
    const mpfr_prec_t bits = mpfr_get_prec(centre.re.get());
    MpComplexWorkspace workspace(bits);
    MpComplex z(bits);
    SetZero(z);
    FloatExp orbitModulus(0.0), ballRadius(0.0);
    for (int32_t n = 1; n <= maxPeriod; ++n) {
        if (StopRequested(stop)) return {SearchEnd::kStopped};
        ballRadius = NextRadius(ballRadius, orbitModulus, radius);
        workspace.Square(z, z);
        Add(z, z, centre);
        orbitModulus = Modulus(z);
        if (orbitModulus < ballRadius) return {SearchEnd::kFound, n};
        if (orbitModulus > ballRadius + kEscapeRadius) return {SearchEnd::kEscaped};
    }
    return {SearchEnd::kNoPeriodInBudget};
}

}  // namespace fractal::deep
