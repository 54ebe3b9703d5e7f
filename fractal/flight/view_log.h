#pragma once
#include <cstdint>
#include <cstdio>

#include "fractal/frame/render_params.h"

namespace fractal {

// One line with everything that decides a frame's picture, in a form that
// orbelle-render takes back (--center, --height, --iterations, --style,
// --hue, --phase): "frame=N center=X,Y height=H iterations=I style=S hue=U
// phase=P level=L ripple=R route=K" and a newline.
void WriteViewLine(std::FILE* log, int64_t index, const RenderParams& view, float ripplePhase);

}  // namespace fractal
