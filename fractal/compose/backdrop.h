#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "fractal/shading/shading.h"

namespace fractal {

// The radial background that shows through the black interior of the set: a
// glow brightest at the centre with logarithmic rings drifting outward. Each
// pixel keeps a fixed index into a 4096-colour table that is rebuilt per frame,
// so animating it costs one table and one lookup per pixel.

constexpr int32_t kBackdropColorCount = 4096;
using BackdropColors = std::array<uint32_t, kBackdropColorCount>;

// Table index of every pixel of a width x height picture by its distance from
// the centre: about 3150 at the corners, never above 4095.
std::vector<uint16_t> BuildDistanceMap(int32_t width, int32_t height);

// The background colour of a route: the complement of its palette colour.
Rgb BackdropTint(float colorPhase, uint32_t hueIndex);

// The table for a ring phase and tint: opaque colours, index 0 at the centre.
void BuildBackdropColors(float ripplePhase, const Rgb& tint, BackdropColors& colors);

// Paints map.size() pixels from the table.
void PaintBackdrop(const std::vector<uint16_t>& map, const BackdropColors& colors, uint32_t* pixels);

// How far the rings move in elapsedSeconds: they follow the nominal zoom speed.
float RippleStep(int32_t zoomSpeed, double elapsedSeconds);

}  // namespace fractal
