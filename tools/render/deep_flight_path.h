#pragma once
// The views of a deep flight: a zoom from the whole set down to one point at
// a constant rate in depth. The point stays where it is on the first frame
// while the zoom starts, and glides to the centre over the first
// kGlideShare of the depth, so the whole set is seen whole and the end
// looks straight at the point.
#include <cstdint>
#include <string>

#include "fractal/deep/float_exp.h"

namespace render_tool {

struct DeepFlightSetup {
    std::string targetRe, targetIm;    // the point, every digit kept
    double targetX = 0.0, targetY = 0.0;  // the same, rounded to doubles
    fractal::deep::FloatExp depth;     // the last frame's view height
    int32_t finalIterations = 0;       // the last frame's iteration limit
    int64_t frameCount = 1;
};

struct DeepFlightView {
    fractal::deep::FloatExp height;
    fractal::deep::FloatExp offsetRe, offsetIm;  // the frame's centre less the point
    double centerX = 0.0, centerY = 0.0;         // the frame's centre in doubles
    int32_t maxIterations = 0;
};

// The first frame's view: the whole set.
constexpr double kWholeSetX = -0.75;
constexpr double kWholeSetY = 0.0;
constexpr double kWholeSetHeight = 3.0;
constexpr int32_t kWholeSetIterations = 1000;
constexpr double kGlideShare = 0.3;

// The view of frame `index` (0 .. frameCount - 1).
DeepFlightView DeepFlightViewAt(const DeepFlightSetup& setup, int64_t index);

// The iteration limit a deep flight ends with when none is given: the
// whole set's 1000 and 400 more per decade of depth, at most 1,000,000.
int32_t DeepFlightIterations(const fractal::deep::FloatExp& depth);

}  // namespace render_tool
