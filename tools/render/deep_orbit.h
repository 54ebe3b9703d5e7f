#pragma once
// The reference orbit of a deep view, with the precision its depth needs and
// the kernel's bailout radius.
#include <cstdint>
#include <string>

#include "fractal/deep/reference_orbit.h"

namespace render_tool {

// The orbit of re + i im for views down to viewHeight.
fractal::deep::ReferenceOrbit ComputeDeepReference(const std::string& re, const std::string& im,
                                                   const fractal::deep::FloatExp& viewHeight, int32_t maxIterations);

}  // namespace render_tool
