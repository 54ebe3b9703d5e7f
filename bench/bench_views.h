#pragma once
// The fixed views the benchmarks render, and the work each one holds.
#include <cstdint>
#include <ctime>
#include <vector>

#include "fractal/frame/color_style.h"
#include "fractal/kernel/kernel.h"
#include "fractal/frame/render_params.h"

namespace bench {

constexpr int32_t kFrameWidth = 1920;
constexpr int32_t kFrameHeight = 1080;
constexpr int32_t kSampleCols = 2 * kFrameWidth;
constexpr int32_t kSampleRows = 2 * kFrameHeight;

struct BenchView {
    const char* name;
    double x, y, height;
    int32_t maxIterations;
    int32_t style;
};

// Shallow, seahorse valley, deep, interior-heavy, the two orbit styles, and
// the period-3 bulb.
inline const std::vector<BenchView>& BenchViews() {
    static const std::vector<BenchView> views = {
        {"whole_set", -0.75, 0.0, 3.0, 1000, fractal::Smooth},
        {"seahorse", -0.743643887037151, 0.131825904205312, 3e-5, 2000, fractal::Smooth},
        {"deep", -0.743643887037151, 0.131825904205312, 2e-10, 6000, fractal::Smooth},
        {"interior", -0.122, 0.745, 0.15, 3000, fractal::Smooth},
        {"stripe", -0.743643887037151, 0.131825904205312, 3e-5, 2000, fractal::Stripe},
        {"tia", -0.7453, 0.1127, 6.5e-4, 1000, fractal::TIA},
        // Inside the period-3 bulb, where neither the cardioid nor the
        // period-2 shortcut applies: periodicity is all that stops the inside.
        {"period3_bulb", -0.1226, 0.7449, 0.12, 2000, fractal::Smooth},
    };
    return views;
}

inline fractal::RenderParams FrameParams(const BenchView& view) {
    fractal::RenderParams p;
    p.centerX = view.x;
    p.centerY = view.y;
    p.viewHeight = view.height;
    p.maxIterations = view.maxIterations;
    p.colorStyle = view.style;
    p.hueIndex = 2;
    p.colorPhase = 0.25f;
    p.aspectRatio = static_cast<float>(kFrameWidth) / static_cast<float>(kFrameHeight);
    return p;
}

// CPU seconds of this thread: on a shared machine a round in which the
// thread waited for a core is not charged for the wait.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Every sample row of the frame, or every `stride`-th one.
inline std::vector<int32_t> SampleRowSubset(int32_t stride) {
    std::vector<int32_t> rows;
    for (int32_t r = stride / 2; r < kSampleRows; r += stride) rows.push_back(r);
    return rows;
}

// Iterations in the given sample rows of a view, counted lane by lane.
inline int64_t CountIterations(const BenchView& view, const std::vector<int32_t>& rows) {
    const fractal::RenderParams p = FrameParams(view);
    std::vector<float> a(kSampleCols), b(kSampleCols), c(kSampleCols);
    int64_t total = 0;
    for (int32_t r : rows) {
        total += fractal::IterateSampleRowCounted(p, r, kSampleCols, kSampleRows, a.data(), b.data(),
                                                  c.data());
    }
    return total;
}

}  // namespace bench
