#pragma once
// The four-lane loop as the algorithm's text lays it out: one group of four
// consecutive columns at a time, one counter for the group, every test on
// every step, outputs captured under masks, the group ending when its last
// lane finishes. It is a calibration point for the benchmarks: the speed-up of
// this straightforward vector loop over the plain scalar one shows how much a
// machine rewards four lanes at all, apart from the tuning of the real kernel.
#include <cstdint>

#include "fractal/frame/render_params.h"

namespace bench {

// The same outputs as fractal::IterateSampleRow up to rounding; returns the
// iterations it ran.
int64_t GroupLoopSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                           int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg);

}  // namespace bench
