/*
 * Turns a point given as decimal text into its orbit under Z^2 + C, iterated in MPFR and stored as
 * doubles. The caller passes the precision; ReferencePrecisionBits derives one from a view height.
 * The loop ends on escape, on a detected return to 0, at the iteration limit or on a stop request.
 * PeriodWatch runs alongside in FloatExp and sees an iterate only after it has passed the escape
 * test.
 */
#include "fractal/deep/reference_orbit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fractal/deep/deep_complex.h"
#include "fractal/deep/mpfr/mp_real.h"

namespace fractal::deep {

int64_t ReferencePrecisionBits(const FloatExp& viewHeight) {
    // Twenty digits beyond the view's depth, at log2(10) bits each: a height of 1e-60 gives 80
    // digits, 266 bits, then 298 with the margin. Heights above 1 count as depth 0.
    const double digits = std::max(-Log10(viewHeight), 0.0) + 20.0;
    return std::max<int64_t>(64, static_cast<int64_t>(std::ceil(digits * 3.3219281)) + 32);
}

namespace {

// An MPFR number as a FloatExp, whatever its exponent.
FloatExp ToFloatExp(mpfr_srcptr x) {
    // The exponent is taken out separately because a plain double would turn a tiny enough Z into
    // 0.
    long exponent = 0;
    const double mantissa = mpfr_get_d_2exp(&exponent, x, MPFR_RNDN);
    return FloatExp(mantissa, exponent);
}

// Follows dZ/dC along the orbit and tells when Z has come back to 0 (see
// ComputeReferenceOrbit).
class PeriodWatch {
public:
    explicit PeriodWatch(const FloatExp& deepestView)
        : strayScaleSquared_(deepestView * deepestView * FloatExp(1.0, -40)), on_(!deepestView.IsZero()) {}

    // Z(n) has just been computed from Z(n-1) = `previous`: D(n) = 2 Z(n-1) D(n-1) + 1.
    void Step(const Complex<FloatExp>& previous) {
        const Complex<FloatExp> twice{previous.re * 2.0, previous.im * 2.0};
        derivative_ = twice * derivative_ + Complex<FloatExp>{FloatExp(1.0), FloatExp()};
    }

    bool BackAtZero(const Complex<FloatExp>& z) const {
        // |Z / D| estimates how far C lies from the nucleus, so this asks whether that distance is
        // under 2^-20 of the deepest view. Comparing squares spares the roots, and D = 0 does not
        // pass.
        return z.NormSquared() < strayScaleSquared_ * derivative_.NormSquared();
    }

    bool On() const { return on_; }

private:
    Complex<FloatExp> derivative_{FloatExp(), FloatExp()};
    FloatExp strayScaleSquared_;
    bool on_;
};

}  // namespace

ReferenceOrbit ComputeReferenceOrbit(std::string_view re, std::string_view im, int64_t bits,
                                     int32_t maxIterations, double bailoutRadius, OrbitWatch* watch,
                                     const FloatExp& deepestView) {
    const mpfr_prec_t precision = static_cast<mpfr_prec_t>(bits);
    MpReal cx(precision), cy(precision), zx(precision), zy(precision);
    MpReal zx2(precision), zy2(precision), product(precision);
    mpfr_set_str(cx.get(), std::string(re).c_str(), 10, MPFR_RNDN);
    mpfr_set_str(cy.get(), std::string(im).c_str(), 10, MPFR_RNDN);
    mpfr_set_zero(zx.get(), 1);
    mpfr_set_zero(zy.get(), 1);

    ReferenceOrbit orbit;
    orbit.re.push_back(0.0);
    orbit.im.push_back(0.0);
    const double bailoutSquared = bailoutRadius * bailoutRadius;
    PeriodWatch period(deepestView);
    Complex<FloatExp> previous{FloatExp(), FloatExp()};
    for (int32_t m = 0; m < maxIterations; ++m) {
        if (watch && m % OrbitWatch::kWatchInterval == 0) {
            watch->iterationsDone.store(m, std::memory_order_relaxed);
            if (watch->stop.load(std::memory_order_relaxed)) {
                // A stopped orbit is cut back to Z(0) alone.
                orbit.re.resize(1);
                orbit.im.resize(1);
                return orbit;
            }
        }
        // Z <- Z^2 + C: (x^2 - y^2 + cx, 2xy + cy).
        mpfr_sqr(zx2.get(), zx.get(), MPFR_RNDN);
        mpfr_sqr(zy2.get(), zy.get(), MPFR_RNDN);
        // The product has to be taken before zx is overwritten below.
        mpfr_mul(product.get(), zx.get(), zy.get(), MPFR_RNDN);
        mpfr_sub(zx.get(), zx2.get(), zy2.get(), MPFR_RNDN);
        mpfr_add(zx.get(), zx.get(), cx.get(), MPFR_RNDN);
        mpfr_mul_2ui(zy.get(), product.get(), 1, MPFR_RNDN);
        mpfr_add(zy.get(), zy.get(), cy.get(), MPFR_RNDN);
        const double x = mpfr_get_d(zx.get(), MPFR_RNDN);
        const double y = mpfr_get_d(zy.get(), MPFR_RNDN);
        orbit.re.push_back(x);
        orbit.im.push_back(y);
        if (x * x + y * y > bailoutSquared) {
            orbit.escaped = true;
            break;
        }
        if (period.On()) {
            // Step needs Z(m), so `previous` moves on to Z(m + 1) only afterwards.
            period.Step(previous);
            previous = {ToFloatExp(zx.get()), ToFloatExp(zy.get())};
            if (period.BackAtZero(previous)) {
                // With C = -1, Z runs 0, -1, 0 and D runs 0, 1, -1: the test passes at m = 1,
                // giving period 2.
                orbit.period = m + 1;
                break;
            }
        }
    }
    if (watch) watch->iterationsDone.store(orbit.Length(), std::memory_order_relaxed);
    return orbit;
}

}  // namespace fractal::deep
