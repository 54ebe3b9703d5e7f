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

// The ColorStyleMode setting: 0 cycles through the styles route by route,
// 1..kColorStyleCount keep style mode - 1.
constexpr int32_t kAutoCycleMode = 0;
constexpr int32_t kMaxColorStyleMode = kColorStyleCount;
constexpr bool IsColorStyleMode(int64_t mode) { return mode >= kAutoCycleMode && mode <= kMaxColorStyleMode; }

}  // namespace fractal
