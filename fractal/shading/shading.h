#pragma once
// Turns the kernel's per-sample values into linear RGB.
#include <cstdint>

namespace fractal {

struct Rgb {
    float red = 0.0f, green = 0.0f, blue = 0.0f;
};

// Colour of one sample, each channel in [0, 1]. Samples inside the set
// (smoothIter >= maxIterations - 0.5) are black; every other sample gets at
// least 1/255 of red, so it never reads as inside.
Rgb ShadeSample(float smoothIter, int32_t maxIterations, float colorPhase, int32_t colorStyle,
                float logMaxIter, float stripeAvg, float tiaAvg, uint32_t hueIndex);

// The hue's palette at phase t (turns), each channel clamped to [0, 1].
Rgb PaletteColor(float t, uint32_t hueIndex);

// The base colour of a hue at brightness w.
Rgb HueTint(uint32_t hueIndex, float w);

}  // namespace fractal
