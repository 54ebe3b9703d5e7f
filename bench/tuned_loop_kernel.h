#pragma once
// The fastest plain escape loop we know how to write, as the yardstick for
// the kernel's own loop, at each vector width: four vectors in flight, lanes
// refilled in registers as they finish, and nothing but the escape test on
// each pass (no periodicity test, no smooth count; the cardioid and disc
// shortcut stays). See tuned_loop.h for how it is built.
// It writes the escape iteration itself as the count, so its output is not a
// picture; what it measures is how fast this machine runs z <- z^2 + c.
#include <cstdint>

#include "fractal/frame/render_params.h"

namespace bench {

// Each writes the iteration at which each sample escaped (maxIterations for the
// rest) to smoothIter and 0 to the sums; returns the iterations it ran, lane
// by lane, which exceed the kernel's where the kernel catches a closed orbit.
int64_t TunedLoopSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                           int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg);

// The same loop eight lanes wide; only where the processor runs AVX-512.
int64_t TunedLoopSampleRowAvx512(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                 int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg);

}  // namespace bench
