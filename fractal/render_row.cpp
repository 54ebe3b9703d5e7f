/*
 * Renders one pixel row from a 2x2 grid of samples per pixel, shading one sample at a time.
 * RenderRow provides the scratch, RenderWithScratch lets the kernel fill both sample rows, and
 * only then does ShadeSampleRows read them, sum four colours per pixel and have PixelFromSampleSum
 * round and pack the result. The functions here keep no state between calls; what they share
 * travels in the scratch arrays.
 */
#include "fractal/render_row.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "fractal/kernel.h"

namespace fractal {
namespace {

// Rows up to this width keep their scratch on the stack (1008 bytes per array).
constexpr int32_t kStackScratchWidth = 63;

// The three kernel outputs for the two sample rows of one pixel row: the first
// 2*width entries of each array belong to the upper sample row.
struct RowSamples {
    float* smoothIter;
    float* stripeAvg;
    float* tiaAvg;
};

// The added half turns truncation into rounding: a sum of 2 gives 127.5 + 0.5 = 128, and the
// largest regular sum, 4, gives 255.5 and so 255.
uint32_t ToChannel(float sum) {
    // 63.75 = 255 / 4: the rounded mean of four samples in 0..255.
    const float level = std::trunc(sum * 63.75f + 0.5f);
    return static_cast<uint32_t>(std::min(std::max(level, 0.0f), 255.0f));
}

void RenderWithScratch(const RenderParams& params, int32_t y, int32_t width, int32_t height,
                       float logMaxIter, const RowSamples& samples, uint32_t* outRow) {
    // Pixel row y owns sample rows 2y and 2y + 1 of a grid twice as wide and twice as high.
    const int32_t sampleCols = 2 * width, sampleRows = 2 * height;
    for (int32_t half = 0; half < 2; ++half) {
        const int32_t offset = half * sampleCols;
        IterateSampleRow(params, 2 * y + half, sampleCols, sampleRows, samples.smoothIter + offset,
                         samples.stripeAvg + offset, samples.tiaAvg + offset);
    }
    ShadeSampleRows(params, width, logMaxIter, samples.smoothIter, samples.stripeAvg, samples.tiaAvg,
                    outRow);
}

}  // namespace

void ShadeSampleRows(const RenderParams& params, int32_t width, float logMaxIter,
                     const float* smoothIter, const float* stripeAvg, const float* tiaAvg,
                     uint32_t* outRow) {
    const int32_t sampleCols = 2 * width;
    for (int32_t x = 0; x < width; ++x) {
        // The two samples of a pixel's lower half lie one full sample row further on: with width
        // 10, pixel 3 reads 6, 7, 26 and 27.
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
    if (width <= 0) return;
    const std::size_t perArray = 4 * static_cast<std::size_t>(width);
    // At the limit each array takes 4 * 63 = 252 floats, so the three need 3024 bytes of stack and
    // no allocation.
    if (width <= kStackScratchWidth) {
        float smooth[4 * kStackScratchWidth], stripe[4 * kStackScratchWidth],
            tia[4 * kStackScratchWidth];
        RenderWithScratch(params, y, width, height, logMaxIter, {smooth, stripe, tia}, outRow);
        return;
    }
    std::unique_ptr<float[]> scratch;
    try {
        // Uninitialised on purpose, as the kernel writes the entries first. The pointer frees the
        // block on return.
        scratch = std::make_unique_for_overwrite<float[]>(3 * perArray);
    } catch (const std::bad_alloc&) {
        // Running out of memory costs this row alone: it becomes transparent and the caller sees a
        // normal return.
        std::fill(outRow, outRow + width, 0u);
        return;
    }
    float* base = scratch.get();
    // The block is cut into three runs of perArray floats: smooth counts, stripe averages, TIA
    // averages.
    RenderWithScratch(params, y, width, height, logMaxIter,
                      {base, base + perArray, base + 2 * perArray}, outRow);
}

uint32_t PixelFromSampleSum(const Rgb& sum) {
    return 0xFF000000u | ToChannel(sum.red) << 16 | ToChannel(sum.green) << 8 | ToChannel(sum.blue);
}

float LogMaxIterations(int32_t maxIterations) {
    // The cast comes first, so adding one cannot overflow an integer.
    return std::log(static_cast<float>(maxIterations) + 1.0f);
}

}  // namespace fractal
