#pragma once
#include <cstdint>

namespace wsse {

// GDI draws white text and shapes into a zeroed 32-bit bitmap without touching
// the alpha byte; the red byte then holds the coverage. These turn such a
// drawing into premultiplied pixels for a per-pixel alpha blend. Pixels are
// 0xAARRGGBB words; untouched (red 0) pixels stay as they are.

// Shadow: black at (coverage × opacity / 255) alpha, opacity of 255.
void CoverageToShadow(uint32_t* pixels, int64_t count, int32_t opacity);

// Translucent light: every colour byte and the alpha scaled by opacity / 255
// (the alpha from the red byte), rounded to nearest.
void CoverageToTranslucent(uint32_t* pixels, int64_t count, int32_t opacity);

// value × opacity / 255, rounded to nearest: the scaling both conversions use.
constexpr uint32_t ScaleByte(uint32_t value, int32_t opacity) {
    return (value * static_cast<uint32_t>(opacity) + 127) / 255;
}

}  // namespace wsse
