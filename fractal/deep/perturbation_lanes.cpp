#include "fractal/deep/perturbation_lanes.h"

#include <algorithm>

#include "fractal/deep/orbit_derivative.h"
#include "fractal/deep/perturbation.h"
#include "fractal/simd/simd_dispatch.h"

namespace fractal::deep {
namespace {

template <class T>
int64_t IterateOnPath(const LaneRow<T>& row, const kernel::SampleOutputs& out) {
    LaneRow<T> lanes = row;
    lanes.attractedNormSquared = OrbitDerivative::AttractedNormSquared(row.maxIterations);
    // A path this processor cannot run falls back to the baseline.
    const bool wide = row.path == SimdPath::Avx512 && CanRunSimdPath(SimdPath::Avx512);
    return wide ? IterateRowInLanesAvx512(lanes, out) : IterateRowInLanesAvx2(lanes, out);
}

}  // namespace

template <class T>
void RunApproximatedSteps(ApproximatedRun<T>& run, const LaneRow<T>& row) {
    const ReferenceOrbit& orbit = *row.orbit;
    for (;;) {
        int32_t length = 1;
        const BlaStep<T>* step =
            row.table->Find(static_cast<int32_t>(run.m), ScaledNorm(run.z), row.maxIterations - run.n, length);
        if (step == nullptr) return;
        run.z = step->a * run.z + step->b * run.c;
        // The lanes keep the derivative in plain doubles (see DeepLanes): a
        // FloatExp coefficient past their range makes it infinite, which never
        // shows attraction, and one below it makes it 0, attraction indeed.
        run.d = NearestDoubles(step->a) * run.d;
        run.m += length;
        run.n += length;
        ++run.steps;
        if (run.n >= row.maxIterations) return;
        const FullIterate full = FullIterateAt(orbit, run.m, run.z);
        if (full.p > row.bailoutSquared || run.d.NormSquared() < row.attractedNormSquared ||
            DueRebase(orbit, run.m, full, run.z)) {
            return;
        }
    }
}

namespace {

// x 2^k as the nearest double: 0 below the doubles.
double ScaledPart(const FloatExp& x, int64_t k) {
    return x.IsZero() ? 0.0 : FloatExp(x.Mantissa(), x.Exponent() + k).ToDouble();
}

// The K that brings the larger part of z near 1, and never below 0: deltas
// that doubles hold well are kept as they are.
int64_t ScaleExponentFor(const Complex<FloatExp>& z) {
    if (z.re.IsZero() && z.im.IsZero()) return 0;
    const int64_t top = z.re.IsZero()   ? z.im.Exponent()
                        : z.im.IsZero() ? z.re.Exponent()
                                        : std::max(z.re.Exponent(), z.im.Exponent());
    return std::max<int64_t>(0, -top);
}

}  // namespace

ScaledDelta ScaleDelta(const Complex<FloatExp>& z, const Complex<FloatExp>& c) {
    const int64_t k = ScaleExponentFor(z.re.IsZero() && z.im.IsZero() ? c : z);
    return {{ScaledPart(z.re, k), ScaledPart(z.im, k)},
            {ScaledPart(c.re, k), ScaledPart(c.im, k)},
            FloatExp(1.0, -k).ToDouble(),
            FloatExp(kDeltaScale, -k).ToDouble(),
            k};
}

Complex<FloatExp> UnscaleDelta(const Complex<double>& w, int64_t exponent) {
    return {FloatExp(w.re, -exponent), FloatExp(w.im, -exponent)};
}

Complex<double> NearestDoubles(const Complex<FloatExp>& z) { return {z.re.ToDouble(), z.im.ToDouble()}; }

template void RunApproximatedSteps(ApproximatedRun<double>&, const LaneRow<double>&);
template void RunApproximatedSteps(ApproximatedRun<FloatExp>&, const LaneRow<FloatExp>&);

int64_t IterateRowInLanes(const LaneRow<double>& row, const kernel::SampleOutputs& out) {
    return IterateOnPath(row, out);
}

int64_t IterateRowInLanes(const LaneRow<FloatExp>& row, const kernel::SampleOutputs& out) {
    return IterateOnPath(row, out);
}

}  // namespace fractal::deep
