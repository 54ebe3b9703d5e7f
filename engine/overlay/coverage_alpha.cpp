/*
 * Rewrites a coverage drawing in place, pixel by pixel, as a black shadow or as dimmed light.
 */
#include "engine/overlay/coverage_alpha.h"

namespace wsse {

void CoverageToShadow(uint32_t* pixels, int64_t count, int32_t opacity) {
    for (int64_t i = 0; i < count; ++i) {
        uint32_t red = (pixels[i] >> 16) & 0xFF;
        if (red != 0) pixels[i] = ScaleByte(red, opacity) << 24;
    }
}

void CoverageToTranslucent(uint32_t* pixels, int64_t count, int32_t opacity) {
    for (int64_t i = 0; i < count; ++i) {
        uint32_t p = pixels[i];
        uint32_t red = (p >> 16) & 0xFF;
        if (red == 0) continue;
        uint32_t green = (p >> 8) & 0xFF;
        uint32_t blue = p & 0xFF;
        // Alpha and colours shrink by the same factor, as premultiplied blending needs: white at
        // opacity 50 becomes 50 in all four bytes.
        pixels[i] = ScaleByte(red, opacity) << 24 | ScaleByte(red, opacity) << 16 | ScaleByte(green, opacity) << 8 |
                    ScaleByte(blue, opacity);
    }
}

}  // namespace wsse
