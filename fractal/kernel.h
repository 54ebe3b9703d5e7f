#pragma once
#include <cstdint>

#include "fractal/render_params.h"

namespace fractal {

// Iterates sample row `sampleRow` of a sampleCols x sampleRows grid over the
// view of `params` and writes, per sample column, the smooth iteration count,
// the stripe average and the triangle-inequality average. Groups of four
// columns run through the AVX2 path, the one to three columns left at the end
// of the row through the scalar path. Safe to call on many threads at once.
void IterateSampleRow(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                      int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg);

// IterateSampleRow that also returns the number of iterations it ran over the
// row, summed lane by lane as samples finish (the same total as the scalar
// reference gives); for benchmarks.
int64_t IterateSampleRowCounted(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                int32_t sampleRows, float* smoothIter, float* stripeAvg,
                                float* tiaAvg);

// IterateSampleRowCounted with the vector loop's cheap periodicity test
// widened: it stops whenever (zx - refX)^2 < nearSquared and leaves the
// verdict to the exact tests. The results must not depend on it; tests pass a
// wide one to run the exact settling on almost every pass.
int64_t IterateSampleRowWithPrefilter(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                      int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg,
                                      double nearSquared);

// The scalar reference: the same row, one sample at a time, with the same
// rounding as the vector path. Returns the number of iterations (z <- z^2 + c
// steps) it ran over the whole row, which the benchmarks use to count work.
int64_t IterateSampleRowScalar(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                               int32_t sampleRows, float* smoothIter, float* stripeAvg,
                               float* tiaAvg);

}  // namespace fractal
