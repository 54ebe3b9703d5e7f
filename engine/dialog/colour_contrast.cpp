/*
 * Turns 8-bit channels into linear light, weighs them into a luminance, and compares two
 * luminances to choose a text colour.
 */
#include "engine/dialog/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace wsse {

namespace {

double Linear(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    // Brighter over darker makes the argument order irrelevant; white and black give 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb ReadableTextColour(Rgb preferred, Rgb fallback, Rgb background) {
    return ContrastRatio(preferred, background) >= kReadableContrast ? preferred : fallback;
}

}  // namespace wsse
