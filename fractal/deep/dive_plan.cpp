/*
 * Picks the height a dive ends at: the minibrot's filling height, or depthLimit when that is
 * larger.
 */
#include "fractal/deep/dive_plan.h"

#include <algorithm>

namespace fractal::deep {

std::optional<double> DiveEndHeight(const FloatExp& minibrotSize, double startHeight, double depthLimit) {
    const FloatExp filling = minibrotSize * kDiveEndInSizes;
    const double end = filling < FloatExp(depthLimit) ? depthLimit : filling.ToDouble();
    // The negated comparisons also turn a NaN end into nothing.
    if (!(end * kDiveLeastDepth <= startHeight) || !(end > 0.0)) return std::nullopt;
    return end;
}

}  // namespace fractal::deep
