#pragma once
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "fractal/frame/render_params.h"

namespace fractal {

// One line with everything that decides a frame's picture, in a form that
// orbelle-render takes back (--center, --height, --iterations, --style,
// --hue, --phase): "frame=N center=X,Y height=H iterations=I style=S hue=U
// phase=P level=L ripple=R route=K" and a newline.
void WriteViewLine(std::FILE* log, int64_t index, const RenderParams& view, float ripplePhase);

// The same with the centre given as text "X,Y" (a deep dive's, with every
// digit); a view of a dive adds " dive=D", its number, and a given pixel hash
// (PixelHash of the frame) adds " pixels=H" in 16 hexadecimal digits.
void WriteViewLine(std::FILE* log, int64_t index, const RenderParams& view, float ripplePhase,
                   const std::string& centre, std::optional<uint64_t> pixelHash = std::nullopt);

// FNV-1a (64 bits) of the pixels' colour bytes, blue, green, red for each
// pixel in order: a picture saved from them hashes the same, whatever its
// file format keeps of the alpha byte.
uint64_t PixelHash(const uint32_t* pixels, size_t count);

}  // namespace fractal
