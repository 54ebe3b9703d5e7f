// The row shading for AVX-512: sixteen samples of each sample row at a time,
// eight pixels from them. The algorithm is shading_math.h's, the same source
// as the eight-wide body, so every lane gets the same bits; only the width
// differs. This file alone is built for AVX-512, and everything it compiles
// beyond its entry point lives in an unnamed namespace or is inlined (a test
// checks its symbols), so no copy compiled here can serve an AVX2 caller.

// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined register and then warn about it wherever they are inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "fractal/shading/shading_math.h"

namespace fractal::shading {
namespace {

// Sixteen consecutive samples, as ShadeEight shades eight.
[[gnu::noinline]] Color<Float16> ShadeSixteen(const float* smoothIter, const float* stripeAvg,
                                              const float* tiaAvg, const FrameShading& frame) {
    const Float16 smooth = (Float16)_mm512_loadu_ps(smoothIter);
    const float insideFrom = static_cast<float>(frame.maxIterations) - 0.5f;
    if (_mm512_cmp_ps_mask((__m512)smooth, _mm512_set1_ps(insideFrom), _CMP_GE_OQ) == 0xFFFF) {
        return {Float16{}, Float16{}, Float16{}};
    }
    const auto load = [](const float* p) { return (Float16)_mm512_loadu_ps(p); };
    return ShadeInFrameStyle(smooth, stripeAvg, tiaAvg, frame, load);
}

// The channel of eight pixels from their summed samples, as ToChannels in
// render_row.cpp rounds it (fused multiply-add, truncation, clamp).
Int16 ToChannels(Float16 sum) {
    const __m512 level = _mm512_roundscale_ps(
        _mm512_fmadd_ps((__m512)sum, _mm512_set1_ps(63.75f), _mm512_set1_ps(0.5f)), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m512 clamped = _mm512_min_ps(_mm512_max_ps(level, _mm512_setzero_ps()), _mm512_set1_ps(255.0f));
    return (Int16)_mm512_cvttps_epi32(clamped);
}

// One channel of eight pixels in the scalar order: the upper pair, then the
// lower left and the lower right sample. Lanes 0..7 hold the pixels.
Float16 SumPixels(Float16 upper, Float16 lower) {
    const auto left = [](Float16 v) {
        return __builtin_shufflevector(v, v, 0, 2, 4, 6, 8, 10, 12, 14, 0, 2, 4, 6, 8, 10, 12, 14);
    };
    const auto right = [](Float16 v) {
        return __builtin_shufflevector(v, v, 1, 3, 5, 7, 9, 11, 13, 15, 1, 3, 5, 7, 9, 11, 13, 15);
    };
    return ((left(upper) + right(upper)) + left(lower)) + right(lower);
}

}  // namespace

int32_t ShadePixelsAvx512(const FrameShading& frame, int32_t width, const float* smoothIter,
                          const float* stripeAvg, const float* tiaAvg, uint32_t* outRow) {
    const int32_t sampleCols = 2 * width;
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const int32_t at = 2 * x;
        const Color<Float16> upper = ShadeSixteen(smoothIter + at, stripeAvg + at, tiaAvg + at, frame);
        const Color<Float16> lower =
            ShadeSixteen(smoothIter + sampleCols + at, stripeAvg + sampleCols + at, tiaAvg + sampleCols + at, frame);
        const Int16 red = ToChannels(SumPixels(upper.red, lower.red));
        const Int16 green = ToChannels(SumPixels(upper.green, lower.green));
        const Int16 blue = ToChannels(SumPixels(upper.blue, lower.blue));
        const Int16 pixels = (Int16{} + static_cast<int32_t>(0xFF000000u)) | red << 16 | green << 8 | blue;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(outRow + x), _mm512_castsi512_si256((__m512i)pixels));
    }
    return x;
}

}  // namespace fractal::shading
