#pragma once
// One sample of a deep view, followed as a delta from the reference orbit:
// with the reference Z(m) and the sample's delta c from the reference point,
// the sample's orbit is Z(m) + z(n) with
//     z(n+1) = 2 Z(m) z(n) + z(n)^2 + c.
// Only z and c are stored per sample, in T (double, or FloatExp below the
// double range). Rebasing replaces z by the full value Z(m) + z and starts
// the reference again at m = 0 when the full value comes closer to 0 than z
// itself, or when the reference has no further iterate: that keeps the delta
// small against the orbit, so no sample glitches. Where the table allows, a
// linear approximation takes many steps at once. Alongside, the orbit's
// derivative (orbit_derivative.h) stops a sample once its orbit is drawn
// into an attracting cycle: it is inside, painted as one that reaches the
// limit.
#include <cmath>
#include <cstdint>

#include "fractal/deep/bla_table.h"
#include "fractal/deep/deep_complex.h"
#include "fractal/deep/orbit_derivative.h"
#include "fractal/deep/reference_orbit.h"

namespace fractal::deep {

// How a sample's orbit ended, with the iterate the kernel would judge it by.
struct SampleEnd {
    int32_t iterations = 0;  // the escape index, or maxIterations for a sample inside
    int32_t stoppedAt = 0;   // where the orbit was found attracted, or 0
    double modulusSquared = 0.0;
    bool inside = false;
    int64_t steps = 0;       // approximation steps and single steps taken, for benchmarks
};

// The full iterates Z(m) + z(n) of one sample as they come, for the orbit
// sums of the stripe and TIA styles (which need every iterate, so a sample
// that keeps them takes single steps only).
struct NoOrbitSums {
    static constexpr bool kNeedsEveryIterate = false;
    void Add(double, double, double) {}
};

// A sample's full iterate Z(m) + z in doubles, with the squared modulus that
// its escape is judged by.
struct FullIterate {
    double re, im, p;
};

template <class T>
FullIterate FullIterateAt(const ReferenceOrbit& orbit, int64_t m, const Complex<T>& z) {
    const double re = orbit.re[m] + ToDouble(z.re), im = orbit.im[m] + ToDouble(z.im);
    return {re, im, re * re + im * im};
}

// A sample rebases where its orbit came closer to 0 than to the reference,
// or the reference has no further iterate. Both moduli scaled as ScaledNorm
// scales them, so that deltas far below 1e-154 keep their squares.
template <class T>
bool DueRebase(const ReferenceOrbit& orbit, int64_t m, const FullIterate& full, const Complex<T>& z) {
    return m == orbit.Length() || ScaledNorm(full.re, full.im) < ScaledNorm(ToDouble(z.re), ToDouble(z.im));
}

template <class T, class Sums = NoOrbitSums>
SampleEnd IteratePerturbed(const ReferenceOrbit& orbit, const BlaTable<T>* table, const Complex<T>& c,
                           int32_t maxIterations, double bailoutSquared, Sums& sums) {
    Complex<T> z{T(0.0), T(0.0)};
    int32_t m = 0;
    SampleEnd end;
    OrbitDerivative derivative(maxIterations);  // dz(n)/dz(1)
    // The full iterate n, which the derivative's next factor is twice of;
    // z(0) = 0 is no factor (the derivative starts at z(1)), so it starts as
    // 1/2, a factor of 1.
    double fullRe = 0.5, fullIm = 0.0;
    // The kernel's order: iterate n is judged, then stepped; z(maxIterations)
    // is never judged. z(0) = 0 neither escapes nor adds a term worth
    // skipping, but the sums count it.
    sums.Add(0.0, 0.0, 0.0);
    for (int32_t n = 0; n < maxIterations;) {
        int32_t stepLength = 1;
        const BlaStep<T>* step = nullptr;
        if constexpr (!Sums::kNeedsEveryIterate) {
            if (table != nullptr && m > 0) {
                step = table->Find(m, ScaledNorm(z), int64_t{maxIterations} - n, stepLength);
            }
        }
        if (step != nullptr) {
            z = step->a * z + step->b * c;
            derivative.Approximated(step->a);
        } else {
            // The full iterate in doubles, unless it is so close to 0 that
            // they would round it (a deep view's orbit near its period).
            if (std::fabs(fullRe) + std::fabs(fullIm) > 0x1p-900) [[likely]] {
                derivative.StepFrom(Complex<double>{fullRe, fullIm});
            } else {
                derivative.StepFrom(Complex<T>{T(orbit.re[m]) + z.re, T(orbit.im[m]) + z.im});
            }
            // 2 Z z + z^2 + c = (2 Z + z) z + c.
            const Complex<T> twoZPlusZ{T(2.0 * orbit.re[m]) + z.re, T(2.0 * orbit.im[m]) + z.im};
            z = twoZPlusZ * z + c;
        }
        ++end.steps;
        m += stepLength;
        n += stepLength;
        if (n >= maxIterations) break;
        const FullIterate full = FullIterateAt(orbit, m, z);
        fullRe = full.re;
        fullIm = full.im;
        if (full.p > bailoutSquared) {
            end.iterations = n;
            end.modulusSquared = full.p;
            return end;
        }
        sums.Add(full.re, full.im, full.p);
        if (end.steps % OrbitDerivative::kSingleStepsBetweenChecks == 0 && derivative.CheckAttraction()) {
            end.stoppedAt = n;
            break;
        }
        if (DueRebase(orbit, m, full, z)) {
            z = {T(full.re), T(full.im)};
            m = 0;
        }
    }
    end.iterations = maxIterations;
    end.inside = true;
    return end;
}

}  // namespace fractal::deep
