/*
 * Maps a sample's smooth iteration count to a colour with channels in 0..1. ShadeSample returns
 * black for samples at the limit and sends the others through StyledColor, which computes the
 * logarithm once, builds a base colour where the style needs one and lets the style modify it. The
 * style functions may leave the range 0..1; ShadeSample clamps at the end.
 */
#include "fractal/shading.h"

#include <algorithm>

#include "fractal/color_style.h"
#include "fractal/color_tables.h"
#include "fractal/hue_palette.h"

namespace fractal {
namespace {

constexpr float kMinOutsideLevel = 0.003921569f;  // 1/255

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

float Wave(const ChannelWave& wave, float t) {
    return Clamp01(wave.offset + wave.amplitude * CosLookup(t + wave.phase));
}

Rgb Scale(Rgb c, float factor) { return {c.red * factor, c.green * factor, c.blue * factor}; }

// Glowing tint far from the set, blended into the palette between 80 % and
// 95 % of the limit, where the colour phase acts fully only next to the set.
Rgb BaseColor(float c, float u, float ln, float colorPhase, uint32_t hueIndex) {
    const float glow = Clamp01(0.65f + 0.35f * CosLookup(0.4714f * ln));
    const Rgb tint = HueTint(hueIndex, glow);
    const float u2 = u * u;
    const Rgb pal = PaletteColor(0.5f * ln + 0.002f * c + colorPhase * (u2 * u2), hueIndex);
    // The factor is just over 1 / 0.15, so v runs from 0 at u = 0.8 to 1 at 0.95. The cubic below
    // flattens both ends, which avoids a visible seam; at u = 0.875 both v and q are 0.5.
    const float v = Clamp01((u - 0.8f) * 6.666668f);
    const float q = v * v * (3.0f - 2.0f * v);
    return {tint.red + q * (pal.red - tint.red), tint.green + q * (pal.green - tint.green),
            tint.blue + q * (pal.blue - tint.blue)};
}

Rgb ContourBands(Rgb base, float c) {
    const float band = 0.5f + 0.5f * CosLookup(0.1f * c);
    const float mod = 0.85f + 0.03f * CosLookup(0.35f * c) + 0.12f * band;
    // The eighth power confines the highlight to the crest of a band: a band value of 0.5 leaves
    // only 1/256.
    const float b2 = band * band, b4 = b2 * b2, edge = b4 * b4;
    return {base.red * mod + 0.08f * edge, base.green * mod + 0.048f * edge,
            base.blue * mod + 0.024f * edge};
}

// An average of 1 leaves the base as it is; an average of 0 darkens it to 0.4 at full strength.
// The strength a fades over the last five iterations before the limit: at c = d - 2.5 it is 0.5.
Rgb OrbitShade(Rgb base, float avg, float c, float d) {
    const float l = 0.6f * avg - 0.3f;
    const float a = std::min((d - c) * 0.2f, 1.0f);
    return Scale(base, 1.0f - a * (0.3f - l));
}

Rgb ClassicWaves(float c, float ln, float colorPhase) {
    const float g = 0.5f * ln + 0.002f * c + colorPhase;
    return {0.5f + 0.5f * CosLookup(g), 0.5f + 0.5f * CosLookup(g + 0.1f),
            0.5f + 0.5f * CosLookup(g + 0.2f)};
}

Rgb SmoothGlow(Rgb base, float ln, float logMaxIter) {
    // Brightens by up to 12 % where ln is 0 and by about 0.6 % where ln equals logMaxIter, which
    // must not be zero.
    return Scale(base, 1.0f + 0.12f * ExpLookup(-3.0f * ln / logMaxIter));
}

Rgb StyledColor(float c, float d, float colorPhase, int32_t colorStyle, float logMaxIter,
                float stripeAvg, float tiaAvg, uint32_t hueIndex) {
    const float ln = LogLookup(c);
    // Classic leaves early because it uses neither the base colour nor the hue.
    if (colorStyle == ColorStyle::Classic) return ClassicWaves(c, ln, colorPhase);
    const Rgb base = BaseColor(c, c / d, ln, colorPhase, hueIndex);
    switch (colorStyle) {
    case ColorStyle::Contour: return ContourBands(base, c);
    case ColorStyle::Stripe: return OrbitShade(base, stripeAvg, c, d);
    case ColorStyle::TIA: return OrbitShade(base, tiaAvg, c, d);
    // Any style value without a case of its own is drawn as the smooth glow.
    default: return SmoothGlow(base, ln, logMaxIter);
    }
}

}  // namespace

Rgb ShadeSample(float smoothIter, int32_t maxIterations, float colorPhase, int32_t colorStyle,
                float logMaxIter, float stripeAvg, float tiaAvg, uint32_t hueIndex) {
    const float d = static_cast<float>(maxIterations);
    // With a limit of 100, a count of 99.5 or more is black and 99.4 is still coloured.
    if (smoothIter >= d - 0.5f) return {};
    const Rgb styled = StyledColor(smoothIter, d, colorPhase, colorStyle, logMaxIter, stripeAvg,
                                   tiaAvg, hueIndex);
    Rgb out{Clamp01(styled.red), Clamp01(styled.green), Clamp01(styled.blue)};
    // Keeps pure black for the inside. Four samples lifted this way sum to about 4/255, which
    // still gives the pixel a red level of 1.
    if (out.red < kMinOutsideLevel && out.green < kMinOutsideLevel && out.blue < kMinOutsideLevel) {
        out.red = kMinOutsideLevel;
    }
    return out;
}

Rgb PaletteColor(float t, uint32_t hueIndex) {
    // The clamp keeps the index within the table for any hueIndex.
    const HuePaletteRow& row = HuePalette[ClampHue(hueIndex)];
    return {Wave(row.red, t), Wave(row.green, t), Wave(row.blue, t)};
}

Rgb HueTint(uint32_t hueIndex, float w) {
    switch (ClampHue(hueIndex)) {
    case 0: return {w, 0.0f, 0.0f};
    case 1: return {0.0f, w, 0.0f};
    case 2: return {0.0f, 0.0f, w};
    case 3: return {0.0f, w, w};
    case 4: return {w, 0.0f, w};
    // Takes the remaining hue: red with three quarters as much green, so w = 0.4 gives (0.4, 0.3,
    // 0).
    default: return {w, 0.75f * w, 0.0f};
    }
}

}  // namespace fractal
