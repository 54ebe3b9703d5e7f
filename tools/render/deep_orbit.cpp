/*
 * Works out the precision from the view's height and passes the orbit computation on. The point
 * stays text up to that call, so no digits are lost to doubles.
 */
#include "tools/render/deep_orbit.h"

namespace render_tool {

std::optional<fractal::deep::ReferenceOrbit> ComputeDeepReference(const std::string& re, const std::string& im,
                                                                  const fractal::deep::FloatExp& viewHeight,
                                                                  int32_t maxIterations, double bailoutRadius,
                                                                  fractal::deep::OrbitWatch& watch, std::string&) {
    // The error text is left untouched, so an empty result comes without a reason.
    return fractal::deep::ComputeReferenceOrbit(re, im, fractal::deep::ReferencePrecisionBits(viewHeight),
                                                maxIterations, bailoutRadius, &watch);
}

}  // namespace render_tool
