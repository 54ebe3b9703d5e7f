#pragma once
// What the orbit of a nucleus tells about its minibrot: how big it is, and
// whether the point is a nucleus of exactly that period.
#include <atomic>
#include <cstdint>
#include <optional>

#include "fractal/deep/float_exp.h"
#include "fractal/deep/mpfr/mp_complex.h"

namespace fractal::deep {

struct NucleusOrbit {
    // With l(k) = 2 z(1) .. 2 z(k) and b = 1 + sum of 1 / l(k) for k below
    // the period, 1 / |b l(p-1)^2|: the minibrot's scale against the whole
    // set's, whose own is 1 and which spans about 2.5 across.
    FloatExp size;
    // |z(p) / z'(p)|: the step Newton's method would still take.
    FloatExp remainingStep;
    // The least |z(k) / z'(k)| for k below the period: next to nothing when
    // the point is a nucleus of a lower period that divides this one.
    FloatExp nearestLowerZero;
};

// Nothing when stopped on the way.
std::optional<NucleusOrbit> MeasureNucleusOrbit(const MpComplex& nucleus, int32_t period,
                                                const std::atomic<bool>* stop);

}  // namespace fractal::deep
