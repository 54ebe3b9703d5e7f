#include "fractal/compose/pixel_fade.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fractal {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t ScalePixel(uint32_t pixel, uint32_t scale) {
    const uint32_t r = ((pixel >> 16 & 0xFF) * scale) >> 8;
    const uint32_t g = ((pixel >> 8 & 0xFF) * scale) >> 8;
    const uint32_t b = ((pixel & 0xFF) * scale) >> 8;
    return kOpaque | r << 16 | g << 8 | b;
}

}  // namespace

void CopyPixelsAtLevel(const uint32_t* source, uint32_t* target, std::size_t count, float level) {
    if (count == 0) return;
    if (level >= 0.999f) {
        std::memcpy(target, source, count * sizeof(uint32_t));
        return;
    }
    const float clamped = std::min(std::max(level, 0.0f), 1.0f);
    const uint32_t scale = static_cast<uint32_t>(std::trunc(clamped * 256.0f + 0.5f));
    // Eight pixels per step: the bytes are widened to 16 bits, where channel *
    // scale (at most 255 * 256) fits, shifted back and packed again. Unpack and
    // pack both work within 128-bit halves, so the pixel order survives.
    const __m256i factor = _mm256_set1_epi16(static_cast<int16_t>(scale));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(static_cast<int32_t>(kOpaque));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(px, zero), factor), 8);
        const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(px, zero), factor), 8);
        const __m256i scaled = _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), scaled);
    }
    for (; i < count; ++i) target[i] = ScalePixel(source[i], scale);
}

}  // namespace fractal
