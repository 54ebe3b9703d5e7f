#include "tools/render/deep_orbit.h"

namespace render_tool {

fractal::deep::ReferenceOrbit ComputeDeepReference(const std::string& re, const std::string& im,
                                                   const fractal::deep::FloatExp& viewHeight, int32_t maxIterations) {
    return fractal::deep::ComputeReferenceOrbit(re, im, fractal::deep::ReferencePrecisionBits(viewHeight),
                                                maxIterations, 256.0);
}

}  // namespace render_tool
