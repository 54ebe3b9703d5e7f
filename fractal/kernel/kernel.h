#pragma once
#include <cstdint>

#include "fractal/frame/render_params.h"
#include "fractal/simd/simd_dispatch.h"

namespace fractal {

namespace kernel {
// The vector loops' cheap periodicity test: (zx - refX)^2 below this is
// necessary for a squared distance below the periodicity epsilon (1e-28,
// with a margin for rounding).
constexpr double kNearSquared = 1.000001e-28;
}  // namespace kernel

// Iterates sample row `sampleRow` of a sampleCols x sampleRows grid over the
// view of `params` and writes, per sample column, the smooth iteration count,
// the stripe average and the triangle-inequality average. Whole vectors of
// columns run through the process's vector path (ActiveSimdPath: AVX-512 or
// AVX2), the columns left at the end of the row through the scalar path.
// Every path gives the same bits. Safe to call on many threads at once.
void IterateSampleRow(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                      int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg);

// IterateSampleRow that also returns the number of iterations it ran over the
// row, summed lane by lane as samples finish; for benchmarks. Escaped samples
// count as the scalar reference counts them; a sample found inside by its
// closed orbit may stop a few iterations earlier or later than there, since
// each path looks for closed orbits on its own stride of passes.
int64_t IterateSampleRowCounted(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                int32_t sampleRows, float* smoothIter, float* stripeAvg,
                                float* tiaAvg);

// IterateSampleRowCounted on the vector path `path` (AVX2 where the
// processor cannot run it: see CanRunSimdPath), with the vector loop's cheap
// periodicity test set to stop whenever (zx - refX)^2 < nearSquared and
// leave the verdict to the exact tests. The results must not depend on either; tests run each path
// and pass a wide test to run the exact settling on almost every pass.
int64_t IterateSampleRowOnPath(SimdPath path, const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                               int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg,
                               double nearSquared = kernel::kNearSquared);

// The scalar reference: the same row, one sample at a time, with the same
// rounding as the vector path. Returns the number of iterations (z <- z^2 + c
// steps) it ran over the whole row, which the benchmarks use to count work.
int64_t IterateSampleRowScalar(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                               int32_t sampleRows, float* smoothIter, float* stripeAvg,
                               float* tiaAvg);

}  // namespace fractal
