#pragma once
// The fastest plain AVX2 escape loop we know how to write, as the yardstick
// for the kernel's own loop: three vectors of four samples in flight, lanes
// refilled as they finish, and nothing but the escape test on each pass (no
// periodicity test, no smooth count; the cardioid and disc shortcut stays).
// It writes the escape iteration itself as the count, so its output is not a
// picture; what it measures is how fast this machine runs z <- z^2 + c.
#include <cstdint>

#include "fractal/frame/render_params.h"

namespace bench {

// Writes the iteration at which each sample escaped (maxIterations for the
// rest) to smoothIter and 0 to the sums; returns the iterations it ran, lane
// by lane, which exceed the kernel's where the kernel catches a closed orbit.
int64_t TunedLoopSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                           int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg);

}  // namespace bench
