/*
 * Refuses each request for an orbit, whatever the point or depth, so callers need no platform
 * check of their own.
 */
#include "tools/render/deep_orbit.h"

namespace render_tool {

// The Windows build has no multiple-precision library yet.
std::optional<fractal::deep::ReferenceOrbit> ComputeDeepReference(const std::string&, const std::string&,
                                                                  const fractal::deep::FloatExp&, int32_t, double,
                                                                  fractal::deep::OrbitWatch&, std::string& error) {
    // The empty result says nothing by itself; the reason travels in this text.
    error = "this view is past the precision of doubles; deep views need the Linux build of orbelle-render";
    return std::nullopt;
}

}  // namespace render_tool
