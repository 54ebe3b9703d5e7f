#pragma once
// A plain scalar implementation of the escape-time algorithm, written straight
// from its definition with no tricks (library log2, one sample at a time): the
// baseline that the benchmarks measure the kernel against.
#include <cstdint>

#include "fractal/render_params.h"

namespace bench {

// The same outputs as fractal::IterateSampleRow up to rounding; returns the
// iterations it ran.
int64_t PlainScalarSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                             int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg);

}  // namespace bench
