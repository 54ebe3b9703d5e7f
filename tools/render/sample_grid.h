#pragma once
// A still rendered sample by sample: the kernel's three outputs for every
// sample of the picture, filled by worker threads from any source (the
// double kernel, or perturbation for a deep view), then shaded into pixels.
// Keeping the samples lets the tool write them out as an iteration map.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/pixels/pixel_view.h"
#include "fractal/frame/render_params.h"
#include "tools/render/progress_meter.h"

namespace render_tool {

// Fills sample row `row` of the grid (its three arrays of cols entries).
using SampleRowSource = std::function<void(int32_t row, float* smoothIter, float* stripeAvg, float* tiaAvg)>;

struct SampleGrid {
    int32_t cols = 0, rows = 0;
    std::vector<float> smoothIter, stripeAvg, tiaAvg;

    SampleGrid(int32_t columns, int32_t sampleRows);
};

// True once the rows still to come are no longer wanted (Ctrl+C).
using StopCheck = bool (*)();

// Fills every row of the grid on `threads` workers, reporting progress by
// rows unless `progress` is null. With a stop check, the workers ask it
// before each row and leave the rest once it says so: a frame of a deep view
// can take minutes. Returns false if rows were left.
bool FillSampleGrid(const SampleRowSource& source, int32_t threads, SampleGrid& grid, ProgressMeter* progress,
                    StopCheck stopRequested = nullptr);

// Shades the grid into the picture: samplesPerSide 2 averages each pixel's
// 2x2 samples as the screen saver does, 1 shades one sample per pixel.
void ShadeSampleGrid(const SampleGrid& grid, int32_t samplesPerSide, const fractal::RenderParams& params,
                     wsse::PixelView& picture);

// Writes each sample's smooth iteration count as a 32-bit little-endian
// float, sample rows in the picture's order (top row first). False if the
// file cannot be written.
bool WriteSmoothCounts(const SampleGrid& grid, const std::string& path);

}  // namespace render_tool
