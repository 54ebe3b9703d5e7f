#pragma once
// A plain AVX2 escape loop with lanes refilled as they finish: three vectors
// of four samples in flight, every test on every iteration (escape,
// periodicity from i = 32, Brent's reference per lane, the limit), and a lane
// whose sample finishes takes the next column at once. Smooth style only (no
// orbit sums); smooth counts with the library's log2. It is the yardstick for
// the kernel's smooth path: what the obvious fast loop gets on this machine.
#include <cstdint>

#include "fractal/frame/render_params.h"

namespace bench {

// The same smooth counts as fractal::IterateSampleRow up to rounding (the
// averages are written as 0, or 0.5 for the shortcut); returns the
// iterations it ran.
int64_t RefillLoopSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                            int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg);

}  // namespace bench
