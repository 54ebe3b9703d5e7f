#pragma once
// The lowest period of a minibrot in a disc of parameters. The centre's orbit
// z(n) is iterated alongside a radius r(n) that bounds how far the orbit of
// any point of the disc can be from it; the first n where the ball of radius
// r(n) around z(n) holds 0 is the period of a nucleus in or near the disc.
#include <atomic>
#include <cstdint>

#include "fractal/deep/float_exp.h"
#include "fractal/deep/mpfr/mp_complex.h"
#include "fractal/deep/mpfr/search_end.h"

namespace fractal::deep {

struct PeriodSearch {
    SearchEnd end = SearchEnd::kNoPeriodInBudget;
    int32_t period = 0;  // when end is kFound
};

// The disc of `radius` around `centre`, whose precision resolves the radius.
PeriodSearch FindBallPeriod(const MpComplex& centre, const FloatExp& radius, int32_t maxPeriod,
                            const std::atomic<bool>* stop);

}  // namespace fractal::deep
