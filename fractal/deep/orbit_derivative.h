#pragma once
// The derivative of a sample's full orbit by its first iterate, dz(n)/dz(1):
// the product of 2 z(k) over the iterates stepped so far. An orbit drawn into
// an attracting cycle (a sample inside a minibrot) multiplies it by the
// cycle's multiplier, of modulus below 1, once a period, so it falls towards
// 0; an escaping orbit's grows in the end. Once it has fallen far enough the
// orbit is caught: the sample is inside and need not run on to the limit,
// which on a view where a minibrot fills the frame is where nearly all the
// steps went.
//
// How far is far enough follows from the one way an escaping orbit's product
// falls a long way: creeping through the bottleneck beside a cusp or the
// root of a bulb. Just outside one, at a distance d in its own scale, the
// orbit crawls past a nearly parabolic point for about pi / sqrt(d) periods,
// the product falling to about 11 d there before it grows again (measured
// beside the main cusp for d = 1e-6 to 1e-8). An orbit that escapes within
// the limit L has pi / sqrt(d) < L, so its product stays above about
// 100 / L^2; orbits that crawl longer are painted inside anyway. The
// threshold 0.01 / L^2 keeps a factor of 10,000 below that. (Passing close to 0
// elsewhere dips the product by about the multiplier a cycle there would
// have, near 1 or more outside the minibrot.)
//
// Kept as a double mantissa and a power-of-two exponent: within a period of
// a deep minibrot the product is as large as the zoom is deep, and over a
// long escaping orbit it would overflow a double.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "fractal/deep/deep_complex.h"
#include "fractal/deep/float_exp.h"

namespace fractal::deep {

class OrbitDerivative {
public:
    // |dz(n)/dz(1)|^2 below this: an orbit that the limit maxIterations
    // cannot see escape (see above).
    static double AttractedNormSquared(int32_t maxIterations) {
        const double limit = std::max(maxIterations, 1);
        const double modulus = 0.01 / (limit * limit);
        return modulus * modulus;
    }

    explicit OrbitDerivative(int32_t maxIterations) : attracted_(AttractedNormSquared(maxIterations)) {}

    // Single steps between calls of CheckAttraction at most. A single step
    // multiplies by 2 z with |z| within the bailout radius (2^8), so eight of
    // them grow a mantissa of at most 2^256 to at most 2^328, far from
    // overflow; shrinking past the smallest double leaves 0, which is either
    // truly below the threshold or, with a large exponent, never taken for
    // attraction.
    static constexpr int kSingleStepsBetweenChecks = 8;

    // One perturbation step from the full iterate z: times 2 z. Only the
    // product: the range is kept by CheckAttraction (the loop's cost).
    void StepFrom(const Complex<double>& z) {
        const double re = 2.0 * z.re, im = 2.0 * z.im;
        const double nextRe = re_ * re - im_ * im;
        im_ = re_ * im + im_ * re;
        re_ = nextRe;
    }
    void StepFrom(const Complex<FloatExp>& z) { Approximated({z.re * 2.0, z.im * 2.0}); }

    // An approximated step: times its A, the derivative over its iterations,
    // which may be far outside the double range: the range is kept at once.
    void Approximated(const Complex<double>& a) {
        StepFrom(Complex<double>{0.5 * a.re, 0.5 * a.im});
        KeepInRange();
    }
    void Approximated(const Complex<FloatExp>& a) {
        if (a.re.IsZero() && a.im.IsZero()) {
            SetZero();
            return;
        }
        // Both parts to the larger one's exponent; a part more than a double's
        // range below it is 0 beside it.
        const int64_t top = std::max(ExponentOf(a.re), ExponentOf(a.im));
        StepFrom(Complex<double>{0.5 * MantissaAt(a.re, top), 0.5 * MantissaAt(a.im, top)});
        exponent_ += top;
        KeepInRange();
    }

    // Brings the mantissa back near 1 and tells whether the orbit is
    // attracted. Called at least every kSingleStepsBetweenChecks single steps.
    bool CheckAttraction() {
        KeepInRange();
        const double norm = re_ * re_ + im_ * im_;
        if (exponent_ == 0) return norm < attracted_;
        if (exponent_ > 300) return false;
        // The mantissa is at most 2^256: the value at most 2^-244, its square
        // below any threshold (the smallest, for a limit of 2^31, is 2^-137).
        if (exponent_ < -500) return true;
        return norm * FloatExp(1.0, 2 * exponent_).ToDouble() < attracted_;
    }

private:
    void SetZero() {
        re_ = im_ = 0.0;
        exponent_ = 0;
    }

    static constexpr double kLarge = 0x1p256, kSmall = 0x1p-256;

    void KeepInRange() {
        const double size = std::fabs(re_) + std::fabs(im_);
        if (size > kLarge || size < kSmall) [[unlikely]] {
            const int shift = RescaleShift(size);
            re_ = std::ldexp(re_, -shift);
            im_ = std::ldexp(im_, -shift);
            exponent_ += shift;
        }
    }

    // Out of the hot path: the power of two that brings the mantissa back
    // near 1. A static function of values, so that the product never has to
    // live in memory for it. A product that became exactly 0 (an iterate
    // exactly at 0, the nucleus itself) stays 0, which is attracted.
    [[gnu::noinline, gnu::cold]] static int RescaleShift(double size) {
        if (size == 0.0 || !std::isfinite(size)) return 0;
        int shift = 0;
        std::frexp(size, &shift);
        return shift;
    }

    // A zero part has no exponent of its own: the other one decides.
    static int64_t ExponentOf(const FloatExp& x) {
        return x.IsZero() ? std::numeric_limits<int64_t>::min() : x.Exponent();
    }
    static double MantissaAt(const FloatExp& x, int64_t exponent) {
        const int64_t below = x.Exponent() - exponent;
        if (x.IsZero() || below < -1000) return 0.0;
        return x.Mantissa() * FloatExp(1.0, below).ToDouble();
    }

    double attracted_;
    double re_ = 1.0, im_ = 0.0;
    int64_t exponent_ = 0;  // the value is (re_ + i im_) 2^exponent_
};

}  // namespace fractal::deep
