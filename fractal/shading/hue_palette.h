#pragma once
// The six hues: for each colour channel an offset, an amplitude and a phase
// in turns; a channel at phase t is offset + amplitude * cos(2pi (t + phase)).
#include <cstdint>

namespace fractal {

struct ChannelWave {
    float offset, amplitude, phase;
};

struct HuePaletteRow {
    ChannelWave red, green, blue;
};

constexpr uint32_t kHueCount = 6;

inline constexpr HuePaletteRow HuePalette[kHueCount] = {
    {{0.55f, 0.45f, 0.00f}, {0.30f, 0.25f, 0.15f}, {0.15f, 0.12f, 0.40f}},
    {{0.20f, 0.18f, 0.30f}, {0.55f, 0.45f, 0.00f}, {0.25f, 0.20f, 0.20f}},
    {{0.18f, 0.15f, 0.40f}, {0.28f, 0.22f, 0.15f}, {0.55f, 0.45f, 0.00f}},
    {{0.12f, 0.10f, 0.50f}, {0.50f, 0.40f, 0.00f}, {0.50f, 0.40f, 0.05f}},
    {{0.50f, 0.40f, 0.00f}, {0.12f, 0.10f, 0.50f}, {0.50f, 0.40f, 0.05f}},
    {{0.55f, 0.45f, 0.00f}, {0.42f, 0.35f, 0.10f}, {0.15f, 0.12f, 0.30f}},
};

// Hue indices past the last row use the last row.
constexpr uint32_t ClampHue(uint32_t hueIndex) {
    return hueIndex < kHueCount ? hueIndex : kHueCount - 1;
}

}  // namespace fractal
