/*
 * Worker threads fill the grid's three parallel arrays row by row, and the calling thread later
 * reads them to shade pixels or write the counts to disk. In each array, row r and column c sit at
 * index r * cols + c. The filling takes no lock, since an atomic counter hands each row to a
 * single worker, so shading and writing must wait until FillSampleGrid has returned.
 */
#include "tools/render/sample_grid.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <thread>

#include "engine/files/unique_c_file.h"
#include "fractal/render/render_row.h"

namespace render_tool {

// The later arrays take their size from smoothIter, so it must stay declared before them.
SampleGrid::SampleGrid(int32_t columns, int32_t sampleRows)
    : cols(columns),
      rows(sampleRows),
      smoothIter(static_cast<std::size_t>(columns) * sampleRows),
      stripeAvg(smoothIter.size()),
      tiaAvg(smoothIter.size()) {}

bool FillSampleGrid(const SampleRowSource& source, int32_t threads, SampleGrid& grid, ProgressMeter* progress,
                    StopCheck stopRequested) {
    const int32_t workerCount = std::max(threads, 1);
    std::atomic<int32_t> nextRow{0}, rowsDone{0}, workersDone{0};
    const auto work = [&] {
        for (int32_t row = nextRow++; row < grid.rows; row = nextRow++) {
            if (stopRequested != nullptr && stopRequested()) break;
            const std::size_t at = static_cast<std::size_t>(row) * grid.cols;
            source(row, &grid.smoothIter[at], &grid.stripeAvg[at], &grid.tiaAvg[at]);
            // Counted apart from nextRow, which runs past the last row and also counts a row
            // claimed just before a stop.
            ++rowsDone;
        }
        // Reached after a stop too, or the progress loop below would never end.
        ++workersDone;
    };
    {
        // Leaving this block joins the workers, so rowsDone is final when it is read below.
        std::vector<std::jthread> workers;
        for (int32_t i = 0; i < workerCount; ++i) workers.emplace_back(work);
        while (progress != nullptr && workersDone.load() < workerCount) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            progress->Update(rowsDone.load(), ProgressMeter::Clock::now());
        }
    }
    if (progress != nullptr) progress->Finish(ProgressMeter::Clock::now(), rowsDone.load());
    return rowsDone.load() == grid.rows;
}

void ShadeSampleGrid(const SampleGrid& grid, int32_t samplesPerSide, const fractal::RenderParams& params,
                     wsse::PixelView& picture) {
    const float logMaxIter = fractal::LogMaxIterations(params.maxIterations);
    const int32_t width = picture.width;
    // ShadeSampleRows takes the 2x2 samples of a pixel row as two rows of
    // 2 * width; one sample per pixel goes in as four equal samples.
    std::vector<float> smooth(4 * static_cast<std::size_t>(width)), stripe(smooth.size()), tia(smooth.size());
    const bool onePerPixel = samplesPerSide == 1;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t half = 0; half < 2; ++half) {
            const int32_t row = onePerPixel ? y : 2 * y + half;
            for (int32_t x = 0; x < 2 * width; ++x) {
                // With one sample per pixel, x = 4 and x = 5 both read column 2, and both halves
                // read row y.
                const std::size_t from = static_cast<std::size_t>(row) * grid.cols + (onePerPixel ? x / 2 : x);
                const std::size_t to = static_cast<std::size_t>(half) * 2 * width + x;
                smooth[to] = grid.smoothIter[from];
                stripe[to] = grid.stripeAvg[from];
                tia[to] = grid.tiaAvg[from];
            }
        }
        fractal::ShadeSampleRows(params, width, logMaxIter, smooth.data(), stripe.data(), tia.data(),
                                 picture.pixels + static_cast<std::size_t>(y) * picture.width);
    }
}

bool WriteSmoothCounts(const SampleGrid& grid, const std::string& path) {
    static_assert(std::endian::native == std::endian::little, "the file holds the floats as they are in memory");
    wsse::UniqueCFile file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    const std::size_t written = std::fwrite(grid.smoothIter.data(), sizeof(float), grid.smoothIter.size(), file.get());
    // Closing flushes buffered data, so a full disk may show only here. It comes first in the test
    // so that a short write still closes the file.
    return std::fclose(file.release()) == 0 && written == grid.smoothIter.size();
}

}  // namespace render_tool
