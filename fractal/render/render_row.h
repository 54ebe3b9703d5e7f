#pragma once
#include <cstdint>

#include "fractal/frame/render_params.h"
#include "fractal/shading/shading.h"
#include "fractal/simd/simd_dispatch.h"

namespace fractal {

// Renders pixel row y of a width x height picture with 2x2 supersampling into
// `outRow` (width pixels, 0xFF000000 | r << 16 | g << 8 | b): two sample rows
// through the kernel, four shaded samples per pixel, their rounded mean.
// logMaxIter is the frame's ln(maxIterations + 1). If the scratch memory cannot
// be had, the row is left transparent black (all zero) and the frame goes on.
void RenderRow(const RenderParams& params, int32_t y, int32_t width, int32_t height,
               float logMaxIter, uint32_t* outRow);

// Shades and averages the samples of one pixel row: each array holds 4*width
// entries, the upper sample row first. The shading stage of RenderRow.
void ShadeSampleRows(const RenderParams& params, int32_t width, float logMaxIter,
                     const float* smoothIter, const float* stripeAvg, const float* tiaAvg,
                     uint32_t* outRow);

// The same on a given vector path, whatever the process's own (which
// ShadeSampleRows takes): on the AVX-512 path sixteen samples of each row at
// a time, with the same pixels. `path` must be one this processor can run.
void ShadeSampleRowsOnPath(SimdPath path, const RenderParams& params, int32_t width, float logMaxIter,
                           const float* smoothIter, const float* stripeAvg, const float* tiaAvg,
                           uint32_t* outRow);

// The pixel for the summed colour of its four samples: each channel is the
// rounded mean trunc(sum * 255/4 + 0.5), clamped to 0..255; alpha is 255.
uint32_t PixelFromSampleSum(const Rgb& sum);

// ln(maxIterations + 1) in single precision, computed once per frame.
float LogMaxIterations(int32_t maxIterations);

}  // namespace fractal
