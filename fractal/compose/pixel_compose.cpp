/*
 * Lays one picture over another with black as the transparent colour, and dims a picture towards
 * black. DrawColourKeyed first has NearestSamples work out a source index for each target column
 * and row, then combines the two lists per pixel, so the divisions are done per axis. Both
 * operations treat rows as contiguous, with the width as the stride.
 */
#include "fractal/compose/pixel_compose.h"

#include <algorithm>
#include <vector>

namespace fractal {
namespace {

constexpr uint32_t kColourMask = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;

// Source index, per target position along one axis, of the sample nearest to
// that target pixel's centre.
std::vector<int32_t> NearestSamples(int32_t sourceSize, int32_t placedOffset, int32_t placedSize,
                                    int32_t targetSize) {
    // Positions the placement doesn't cover stay -1, which the drawing loops skip.
    std::vector<int32_t> samples(static_cast<size_t>(targetSize), -1);
    for (int32_t t = std::max(placedOffset, 0); t < std::min(placedOffset + placedSize, targetSize); ++t) {
        // Pixel centres are compared in doubled units to stay in integers, 64-bit so the product
        // can't overflow. With source size 4, placed size 8, offset -2 and target size 4, the
        // samples are 1, 1, 2, 2.
        const int64_t s = (2 * int64_t{t - placedOffset} + 1) * sourceSize / (2 * int64_t{placedSize});
        samples[static_cast<size_t>(t)] = static_cast<int32_t>(s);
    }
    return samples;
}

uint32_t BlendChannel(uint32_t pixel, int shift, uint32_t alpha) {
    const uint32_t channel = (pixel >> shift) & 0xFFu;
    // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 returns
    // the channel unchanged.
    return ((channel * alpha + 127) / 255) << shift;
}

}  // namespace

void DrawColourKeyed(const wsse::PixelView& source, const wsse::PixelView& target, const ShownFramePlacement& placement) {
    if (placement.fit == ShownFrameFit::Hidden || placement.width <= 0 || placement.height <= 0) return;
    if (source.pixels == nullptr || target.pixels == nullptr) return;
    const std::vector<int32_t> columns = NearestSamples(source.width, placement.x, placement.width, target.width);
    const std::vector<int32_t> rows = NearestSamples(source.height, placement.y, placement.height, target.height);
    for (int32_t y = 0; y < target.height; ++y) {
        if (rows[y] < 0) continue;
        const uint32_t* sourceRow = source.pixels + static_cast<size_t>(rows[y]) * source.width;
        uint32_t* targetRow = target.pixels + static_cast<size_t>(y) * target.width;
        for (int32_t x = 0; x < target.width; ++x) {
            if (columns[x] < 0) continue;
            const uint32_t colour = sourceRow[columns[x]] & kColourMask;
            if (colour != 0) targetRow[x] = kOpaque | colour;
        }
    }
}

void BlendOverBlack(const wsse::PixelView& source, const wsse::PixelView& target, uint8_t alpha) {
    // The count comes from target alone, so source must hold at least as many pixels.
    const size_t count = static_cast<size_t>(target.width) * target.height;
    std::transform(source.pixels, source.pixels + count, target.pixels, [alpha](uint32_t pixel) {
        return kOpaque | BlendChannel(pixel, 16, alpha) | BlendChannel(pixel, 8, alpha) | BlendChannel(pixel, 0, alpha);
    });
}

}  // namespace fractal
