#pragma once
#include <cstdint>

namespace fractal {

// Colour styles; any other value is shaded like Smooth.
enum ColorStyle : int32_t {
    Smooth = 0,
    Contour = 1,
    Stripe = 2,
    TIA = 3,
    Classic = 4,
};

constexpr int32_t kColorStyleCount = 5;

}  // namespace fractal
