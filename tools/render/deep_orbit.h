#pragma once
// The reference orbit of a deep view, with the precision its depth needs.
#include <cstdint>
#include <optional>
#include <string>

#include "fractal/deep/reference_orbit.h"

namespace render_tool {

// The orbit of re + i im for views down to viewHeight, followed and stopped
// through `watch`, or nothing with the reason in `error` (every build has
// the multiple precision now, so only a stop through `watch` cuts it short).
std::optional<fractal::deep::ReferenceOrbit> ComputeDeepReference(const std::string& re, const std::string& im,
                                                                  const fractal::deep::FloatExp& viewHeight,
                                                                  int32_t maxIterations, double bailoutRadius,
                                                                  fractal::deep::OrbitWatch& watch,
                                                                  std::string& error);

}  // namespace render_tool
