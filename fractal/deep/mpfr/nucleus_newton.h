#pragma once
// The nucleus of a period near a point: the c where z(p) = 0, found by
// Newton's method on z(p) with its derivative in c, z'(n+1) = 2 z(n) z'(n) + 1.
#include <atomic>
#include <cstdint>

#include "fractal/deep/float_exp.h"
#include "fractal/deep/mpfr/mp_complex.h"
#include "fractal/deep/mpfr/search_end.h"

namespace fractal::deep {

struct NewtonLimits {
    FloatExp tolerance;  // a step this small has converged
    FloatExp wander;     // past this distance from its start, c is taken to diverge
    int32_t maxSteps = 64;
};

// Moves c onto the nucleus, at c's precision. kFound once a step is within
// the tolerance; kNoNucleus when c wanders off, the derivative vanishes or
// the steps run out first.
SearchEnd NewtonToNucleus(MpComplex& c, int32_t period, const NewtonLimits& limits,
                          const std::atomic<bool>* stop);

}  // namespace fractal::deep
