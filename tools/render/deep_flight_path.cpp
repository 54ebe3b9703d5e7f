#include "tools/render/deep_flight_path.h"

#include <algorithm>
#include <cmath>

namespace render_tool {

using fractal::deep::FloatExp;
using fractal::deep::Log10;

int32_t DeepFlightIterations(const FloatExp& depth) {
    const double decades = std::max(0.0, std::log10(kWholeSetHeight) - Log10(depth));
    return static_cast<int32_t>(std::min(1000000.0, kWholeSetIterations + 400.0 * decades));
}

DeepFlightView DeepFlightViewAt(const DeepFlightSetup& setup, int64_t index) {
    const double t = setup.frameCount > 1 ? static_cast<double>(index) / static_cast<double>(setup.frameCount - 1) : 1.0;
    // Constant speed in depth: log10 of the height falls linearly.
    const double startLog = std::log10(kWholeSetHeight);
    const double heightLog = startLog + t * (Log10(setup.depth) - startLog);
    const double heightLog2 = heightLog * 3.32192809488736234787;
    const double whole = std::floor(heightLog2);
    DeepFlightView view;
    view.height = FloatExp(std::exp2(heightLog2 - whole), static_cast<int64_t>(whole));
    if (index == setup.frameCount - 1) view.height = setup.depth;

    // The point keeps its place on the screen, (whole set - point) / 3
    // heights from the centre, scaled by a glide from 1 to 0.
    const double x = std::min(t / kGlideShare, 1.0);
    const double glide = 1.0 - x * x * (3.0 - 2.0 * x);
    const FloatExp heights = view.height * (glide / kWholeSetHeight);
    view.offsetRe = heights * (kWholeSetX - setup.targetX);
    view.offsetIm = heights * (kWholeSetY - setup.targetY);
    view.centerX = setup.targetX + view.offsetRe.ToDouble();
    view.centerY = setup.targetY + view.offsetIm.ToDouble();
    view.maxIterations = static_cast<int32_t>(
        std::lround(kWholeSetIterations + t * (setup.finalIterations - kWholeSetIterations)));
    return view;
}

}  // namespace render_tool
