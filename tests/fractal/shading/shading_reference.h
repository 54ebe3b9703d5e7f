#pragma once
// The colour formulas written out directly in double precision, with the
// library's cos, log and exp where the shading looks values up in its tables,
// and the hue palette copied out as its own table: an independent reference
// for ShadeSample.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "fractal/frame/color_style.h"

namespace fractal::testing_support {

struct ReferenceColor {
    double red = 0.0, green = 0.0, blue = 0.0;
};

// cos(2pi t), ln(c + 1) (0 for c <= 0) and exp(v) (1 for v >= 0).
inline double CosTurns(double t) { return std::cos(2.0 * std::numbers::pi * t); }
inline double LogOnePlus(double c) { return c <= 0.0 ? 0.0 : std::log(c + 1.0); }
inline double ExpBelowZero(double v) { return v >= 0.0 ? 1.0 : std::exp(v); }

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// One channel of a palette row: offset, amplitude and phase in turns.
struct Wave {
    double offset, amplitude, phase;
};

inline double WaveAt(const Wave& wave, double t) { return Clamp01(wave.offset + wave.amplitude * CosTurns(t + wave.phase)); }

// Red, green and blue waves of hues 0 to 5.
inline constexpr Wave kReferencePalette[6][3] = {
    {{0.55, 0.45, 0.00}, {0.30, 0.25, 0.15}, {0.15, 0.12, 0.40}},
    {{0.20, 0.18, 0.30}, {0.55, 0.45, 0.00}, {0.25, 0.20, 0.20}},
    {{0.18, 0.15, 0.40}, {0.28, 0.22, 0.15}, {0.55, 0.45, 0.00}},
    {{0.12, 0.10, 0.50}, {0.50, 0.40, 0.00}, {0.50, 0.40, 0.05}},
    {{0.50, 0.40, 0.00}, {0.12, 0.10, 0.50}, {0.50, 0.40, 0.05}},
    {{0.55, 0.45, 0.00}, {0.42, 0.35, 0.10}, {0.15, 0.12, 0.30}},
};

inline ReferenceColor ReferencePalette(double t, uint32_t hue) {
    const Wave* row = kReferencePalette[std::min(hue, 5u)];
    return {WaveAt(row[0], t), WaveAt(row[1], t), WaveAt(row[2], t)};
}

inline ReferenceColor ReferenceTint(uint32_t hue, double w) {
    switch (std::min(hue, 5u)) {
    case 0: return {w, 0.0, 0.0};
    case 1: return {0.0, w, 0.0};
    case 2: return {0.0, 0.0, w};
    case 3: return {0.0, w, w};
    case 4: return {w, 0.0, w};
    default: return {w, 0.75 * w, 0.0};
    }
}

inline ReferenceColor Scaled(const ReferenceColor& c, double factor) {
    return {c.red * factor, c.green * factor, c.blue * factor};
}

// The colour before the style: the glowing tint, blended into the palette
// between 80 % and 95 % of the limit.
inline ReferenceColor ReferenceBase(double c, double d, double ln, double phase, uint32_t hue) {
    const double u = c / d;
    const ReferenceColor tint = ReferenceTint(hue, Clamp01(0.65 + 0.35 * CosTurns(0.4714 * ln)));
    const ReferenceColor pal = ReferencePalette(0.5 * ln + 0.002 * c + phase * std::pow(u, 4), hue);
    const double v = Clamp01((u - 0.8) * 6.666668);
    const double q = v * v * (3.0 - 2.0 * v);
    return {tint.red + q * (pal.red - tint.red), tint.green + q * (pal.green - tint.green),
            tint.blue + q * (pal.blue - tint.blue)};
}

inline ReferenceColor ReferenceStyled(double c, double d, double phase, int32_t style, double logMaxIter,
                                      double stripeAvg, double tiaAvg, uint32_t hue) {
    const double ln = LogOnePlus(c);
    if (style == Classic) {
        const double g = 0.5 * ln + 0.002 * c + phase;
        return {0.5 + 0.5 * CosTurns(g), 0.5 + 0.5 * CosTurns(g + 0.1), 0.5 + 0.5 * CosTurns(g + 0.2)};
    }
    const ReferenceColor base = ReferenceBase(c, d, ln, phase, hue);
    switch (style) {
    case Contour: {
        const double band = 0.5 + 0.5 * CosTurns(0.1 * c);
        const double mod = 0.85 + 0.03 * CosTurns(0.35 * c) + 0.12 * band;
        const double edge = std::pow(band, 8);
        return {base.red * mod + 0.08 * edge, base.green * mod + 0.048 * edge, base.blue * mod + 0.024 * edge};
    }
    case Stripe:
    case TIA: {
        const double l = 0.6 * (style == Stripe ? stripeAvg : tiaAvg) - 0.3;
        return Scaled(base, 1.0 - std::min((d - c) * 0.2, 1.0) * (0.3 - l));
    }
    default:
        return Scaled(base, 1.0 + 0.12 * ExpBelowZero(-3.0 * ln / logMaxIter));
    }
}

// The colour of one sample: black inside, otherwise clamped and never quite
// black.
inline ReferenceColor ReferenceShade(double smoothIter, int32_t maxIterations, double phase, int32_t style,
                                     double logMaxIter, double stripeAvg, double tiaAvg, uint32_t hue) {
    const double d = maxIterations;
    if (smoothIter >= d - 0.5) return {};
    const ReferenceColor styled = ReferenceStyled(smoothIter, d, phase, style, logMaxIter, stripeAvg, tiaAvg, hue);
    ReferenceColor out{Clamp01(styled.red), Clamp01(styled.green), Clamp01(styled.blue)};
    const double faintest = 1.0 / 255.0;
    if (out.red < faintest && out.green < faintest && out.blue < faintest) out.red = faintest;
    return out;
}

}  // namespace fractal::testing_support
