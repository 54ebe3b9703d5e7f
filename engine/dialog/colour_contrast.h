#pragma once
#include <cstdint>

namespace wsse {

// A colour as three 8-bit channels.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white), after the
// relative luminance of sRGB.
double ContrastRatio(Rgb a, Rgb b);

// The smallest ratio at which a normal-size text counts as readable.
constexpr double kReadableContrast = 4.5;

// The preferred text colour when it is readable on the background, else the fallback (a scheme's
// own text colour for that background).
Rgb ReadableTextColour(Rgb preferred, Rgb fallback, Rgb background);

}  // namespace wsse
