#include "fractal/deep/perturbation_lanes.h"

#include "fractal/deep/orbit_derivative.h"
#include "fractal/simd/simd_dispatch.h"

namespace fractal::deep {

void RunApproximatedSteps(ApproximatedRun& run, const LaneRow& row) {
    const ReferenceOrbit& orbit = *row.orbit;
    for (;;) {
        int32_t length = 1;
        const BlaStep<double>* step =
            row.table->Find(static_cast<int32_t>(run.m), ScaledNorm(run.z), row.maxIterations - run.n, length);
        if (step == nullptr) return;
        run.z = step->a * run.z + step->b * run.c;
        run.d = step->a * run.d;
        run.m += length;
        run.n += length;
        ++run.steps;
        if (run.n >= row.maxIterations) return;
        const double fullRe = orbit.re[run.m] + run.z.re, fullIm = orbit.im[run.m] + run.z.im;
        if (fullRe * fullRe + fullIm * fullIm > row.bailoutSquared ||
            run.d.NormSquared() < row.attractedNormSquared || run.m == orbit.Length() ||
            ScaledNorm(fullRe, fullIm) < ScaledNorm(run.z)) {
            return;
        }
    }
}

int64_t IterateRowInLanes(const LaneRow& row, const kernel::SampleOutputs& out) {
    LaneRow lanes = row;
    lanes.attractedNormSquared = OrbitDerivative::AttractedNormSquared(row.maxIterations);
    // A path this processor cannot run falls back to the baseline.
    const bool wide = row.path == SimdPath::Avx512 && CanRunSimdPath(SimdPath::Avx512);
    return wide ? IterateRowInLanesAvx512(lanes, out) : IterateRowInLanesAvx2(lanes, out);
}

}  // namespace fractal::deep
