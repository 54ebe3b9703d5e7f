/*
 * Turns one pixel row into packed pixels in two stages: two sample rows of twice the pixel width
 * are iterated into scratch arrays, then shaded and averaged in 2x2 blocks. RenderRow finds the
 * scratch, RenderWithScratch fills it and hands it to ShadeSampleRows, which adds the process's
 * vector path. ShadeSampleRowsOnPath then covers the row from left to right with ever narrower
 * steps, each loop starting at the x where the one before stopped. The eight-pixel and the
 * single-pixel code add and round in the same order, so that the width of a step does not show in
 * the averaging.
 */
#include "fractal/render/render_row.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "fractal/kernel/kernel.h"
#include "fractal/shading/shading_math.h"

namespace fractal {
namespace {

// Rows up to this width keep their scratch on the stack (1008 bytes per array).
constexpr int32_t kStackScratchWidth = 63;

// The three kernel outputs for the two sample rows of one pixel row: the first
// 2*width entries of each array belong to the upper sample row.
struct RowSamples {
    // Borrowed pointers into scratch that RenderRow owns; they are valid only during that call.
    float* smoothIter;
    float* stripeAvg;
    float* tiaAvg;
};

using shading::Float8;
using shading::Int8;

// 63.75 = 255 / 4: the rounded mean of four samples in 0..255. Fused, as the
// vector path below computes it.
uint32_t ToChannel(float sum) {
    // Four full samples give 4 * 63.75 + 0.5 = 255.5, cut to 255; a sum of 2 gives exactly 128.
    // Rounding the product separately could tip a value near a whole number to the other side.
    const float level = std::trunc(std::fma(sum, 63.75f, 0.5f));
    return static_cast<uint32_t>(std::min(std::max(level, 0.0f), 255.0f));
}

// Follows ToChannel step by step: one fused operation, truncation, then the clamp. Change both
// together, or pixels will differ between the blocks of eight and the rest of the row.
Int8 ToChannels(Float8 sum) {
    const __m256 level = _mm256_round_ps(_mm256_fmadd_ps((__m256)sum, _mm256_set1_ps(63.75f), _mm256_set1_ps(0.5f)),
                                         _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(level, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    return (Int8)_mm256_cvttps_epi32(clamped);
}

// Sums one channel of eight pixels in the scalar order: the upper pair, then
// the lower left and the lower right sample. Each sample row's sixteen
// samples come as two vectors.
Float8 SumPixels(Float8 upperFirst, Float8 upperSecond, Float8 lowerFirst, Float8 lowerSecond) {
    // Pixel k has its left sample at 2k and its right one at 2k + 1 of the sixteen. For pixel 5
    // the left sample is index 10, which is element 2 of the second vector.
    const auto left = [](Float8 a, Float8 b) { return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14); };
    const auto right = [](Float8 a, Float8 b) { return __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15); };
    return ((left(upperFirst, upperSecond) + right(upperFirst, upperSecond)) + left(lowerFirst, lowerSecond)) +
           right(lowerFirst, lowerSecond);
}

// Eight pixels from their thirty-two samples, sixteen per sample row.
void ShadeEightPixels(const shading::FrameShading& frame, const float* smoothIter, const float* stripeAvg,
                      const float* tiaAvg, int32_t sampleCols, uint32_t* out) {
    const auto shade = [&](int32_t at) {
        return shading::ShadeEight(smoothIter + at, stripeAvg + at, tiaAvg + at, frame);
    };
    const shading::Color<Float8> upperFirst = shade(0), upperSecond = shade(8);
    // The lower sample row starts a whole row of samples further on, not sixteen, so sampleCols
    // must be the full 2 * width even for a block in the middle.
    const shading::Color<Float8> lowerFirst = shade(sampleCols), lowerSecond = shade(sampleCols + 8);
    const Int8 red = ToChannels(SumPixels(upperFirst.red, upperSecond.red, lowerFirst.red, lowerSecond.red));
    const Int8 green =
        ToChannels(SumPixels(upperFirst.green, upperSecond.green, lowerFirst.green, lowerSecond.green));
    const Int8 blue = ToChannels(SumPixels(upperFirst.blue, upperSecond.blue, lowerFirst.blue, lowerSecond.blue));
    // The channels are already clamped to 0..255, so the shifted values cannot overlap. Adding the
    // constant to a zero vector spreads the alpha over the eight lanes.
    const Int8 pixels = (Int8{} + static_cast<int32_t>(0xFF000000u)) | red << 16 | green << 8 | blue;
    // Unaligned store: outRow + x need not lie on a 32-byte boundary.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), (__m256i)pixels);
}

void RenderWithScratch(const RenderParams& params, int32_t y, int32_t width, int32_t height,
                       float logMaxIter, const RowSamples& samples, uint32_t* outRow) {
    const int32_t sampleCols = 2 * width, sampleRows = 2 * height;
    for (int32_t half = 0; half < 2; ++half) {
        const int32_t offset = half * sampleCols;
        // A row source set in params replaces the kernel call. It is told only the row and the
        // targets, so it has to deliver 2 * width entries per array, as the shading reads them
        // all.
        if (params.sampleRows != nullptr) {
            params.sampleRows->IterateSampleRow(2 * y + half, samples.smoothIter + offset,
                                                samples.stripeAvg + offset, samples.tiaAvg + offset);
        } else {
            IterateSampleRow(params, 2 * y + half, sampleCols, sampleRows, samples.smoothIter + offset,
                             samples.stripeAvg + offset, samples.tiaAvg + offset);
        }
    }
    ShadeSampleRows(params, width, logMaxIter, samples.smoothIter, samples.stripeAvg, samples.tiaAvg,
                    outRow);
}

}  // namespace

void ShadeSampleRows(const RenderParams& params, int32_t width, float logMaxIter,
                     const float* smoothIter, const float* stripeAvg, const float* tiaAvg,
                     uint32_t* outRow) {
    ShadeSampleRowsOnPath(ActiveSimdPath(), params, width, logMaxIter, smoothIter, stripeAvg, tiaAvg, outRow);
}

void ShadeSampleRowsOnPath(SimdPath path, const RenderParams& params, int32_t width, float logMaxIter,
                           const float* smoothIter, const float* stripeAvg, const float* tiaAvg,
                           uint32_t* outRow) {
    const int32_t sampleCols = 2 * width;
    const shading::FrameShading frame{params.maxIterations, params.colorPhase, params.colorStyle,
                                      logMaxIter, params.hueIndex};
    int32_t x = 0;
    // Returns the number of pixels it has done, which is where the next loop goes on.
    if (path == SimdPath::Avx512) {
        x = shading::ShadePixelsAvx512(frame, width, smoothIter, stripeAvg, tiaAvg, outRow);
    }
    // With width 21 and x starting at 0, this loop takes pixels 0 to 15 and leaves 16 to 20 to the
    // loop below.
    for (; x + 8 <= width; x += 8) {
        ShadeEightPixels(frame, smoothIter + 2 * x, stripeAvg + 2 * x, tiaAvg + 2 * x, sampleCols, outRow + x);
    }
    for (; x < width; ++x) {
        // Upper left, upper right, lower left, lower right, the order SumPixels keeps. For width
        // 10 and x = 3 these are samples 6, 7, 26 and 27.
        const int32_t order[4] = {2 * x, 2 * x + 1, sampleCols + 2 * x, sampleCols + 2 * x + 1};
        Rgb sum;
        for (int32_t s : order) {
            const Rgb c = ShadeSample(smoothIter[s], params.maxIterations, params.colorPhase,
                                      params.colorStyle, logMaxIter, stripeAvg[s], tiaAvg[s],
                                      params.hueIndex);
            sum.red += c.red;
            sum.green += c.green;
            sum.blue += c.blue;
        }
        outRow[x] = PixelFromSampleSum(sum);
    }
}

void RenderRow(const RenderParams& params, int32_t y, int32_t width, int32_t height,
               float logMaxIter, uint32_t* outRow) {
    // Leaves outRow untouched and keeps a negative width out of the size arithmetic.
    if (width <= 0) return;
    const std::size_t perArray = 4 * static_cast<std::size_t>(width);
    if (width <= kStackScratchWidth) {
        float smooth[4 * kStackScratchWidth], stripe[4 * kStackScratchWidth],
            tia[4 * kStackScratchWidth];
        RenderWithScratch(params, y, width, height, logMaxIter, {smooth, stripe, tia}, outRow);
        return;
    }
    std::unique_ptr<float[]> scratch;
    try {
        // One block for the three arrays, left uninitialised because the sample stage writes it
        // before the shading reads it.
        scratch = std::make_unique_for_overwrite<float[]>(3 * perArray);
    } catch (const std::bad_alloc&) {
        // The exception must end here: the worker loop that calls this does not catch it, and one
        // leaving a thread ends the process. Zero pixels stand apart from rendered ones, whose
        // alpha is 255.
        std::fill(outRow, outRow + width, 0u);
        return;
    }
    float* base = scratch.get();
    RenderWithScratch(params, y, width, height, logMaxIter,
                      {base, base + perArray, base + 2 * perArray}, outRow);
}

// Takes the plain sum of the four samples; ToChannel does the division, so a caller must not
// average first.
uint32_t PixelFromSampleSum(const Rgb& sum) {
    return 0xFF000000u | ToChannel(sum.red) << 16 | ToChannel(sum.green) << 8 | ToChannel(sum.blue);
}

float LogMaxIterations(int32_t maxIterations) {
    // Converted before the addition, so the largest int32_t cannot overflow. The added one keeps
    // the result above zero for a limit of 1 (ln 2, about 0.69); SmoothGlow divides by it.
    return std::log(static_cast<float>(maxIterations) + 1.0f);
}

}  // namespace fractal
