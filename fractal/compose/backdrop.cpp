/*
 * Splits the radial background into a part fixed by picture size and a part that changes with
 * phase and tint. BuildDistanceMap gives the pixels their indices, BuildBackdropColors fills the
 * colour table, and PaintBackdrop joins the two by lookup. A size change needs a new map, a phase
 * or tint change only a new table.
 */
#include "fractal/compose/backdrop.h"

#include <algorithm>
#include <cmath>

namespace fractal {

namespace {

constexpr float kCornerIndex = 3150.0f;
constexpr float kIndexStep = 0.00024420026f;  // 1 / 4095
constexpr float kRingCount = 5.0f;
constexpr float kRingDepth = 0.15f;
constexpr float kCentreOffset = 0.02f;  // keeps ln finite at the centre

uint32_t ScaledChannel(float v, float tint) {
    return static_cast<uint32_t>(v * tint * 255.0f + 0.5f) & 0xFFu;
}

}  // namespace

std::vector<uint16_t> BuildDistanceMap(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint16_t> map(static_cast<size_t>(width) * height);
    const float halfWidth = 0.5f * width;
    const float halfHeight = 0.5f * height;
    // Dividing by the half diagonal makes indices independent of resolution: halfway to a corner
    // is about 1575 at any size.
    const float scale = kCornerIndex / std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
    for (int32_t y = 0; y < height; ++y) {
        const float dy = y + 0.5f - halfHeight;
        for (int32_t x = 0; x < width; ++x) {
            const float dx = x + 0.5f - halfWidth;
            const int32_t index = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) * scale + 0.5f);
            map[static_cast<size_t>(y) * width + x] = static_cast<uint16_t>(std::min(index, kBackdropColorCount - 1));
        }
    }
    return map;
}

Rgb BackdropTint(float colorPhase, uint32_t hueIndex) {
    const Rgb palette = PaletteColor(colorPhase, hueIndex);
    return {1.0f - palette.red, 1.0f - palette.green, 1.0f - palette.blue};
}

void BuildBackdropColors(float ripplePhase, const Rgb& tint, BackdropColors& colors) {
    for (int32_t i = 0; i < kBackdropColorCount; ++i) {
        const float t = i * kIndexStep;
        float v = std::sin(kRingCount * std::log(t + kCentreOffset) - ripplePhase) * kRingDepth + (1.0f - t);
        // The sum can reach about 1.15 near the centre, where ScaledChannel's mask would wrap a
        // bright channel to a dark one, and can go negative near t = 1.
        v = std::clamp(v, 0.0f, 1.0f);
        colors[i] = 0xFF000000u | ScaledChannel(v, tint.red) << 16 | ScaledChannel(v, tint.green) << 8 |
                    ScaledChannel(v, tint.blue);
    }
}

void PaintBackdrop(const std::vector<uint16_t>& map, const BackdropColors& colors, uint32_t* pixels) {
    std::transform(map.begin(), map.end(), pixels, [&colors](uint16_t index) { return colors[index]; });
}

float RippleStep(int32_t zoomSpeed, double elapsedSeconds) {
    // Needs zoomSpeed below 1000 to keep the logarithm finite. Speed 10 gives about 0.603, so the
    // phase advances about 2.11 radians per second.
    const double rate = -60.0 * std::log(1.0 - 0.001 * zoomSpeed);
    return static_cast<float>(rate * 3.5 * elapsedSeconds);
}

}  // namespace fractal
