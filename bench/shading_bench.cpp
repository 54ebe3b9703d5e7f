// The share of a frame spent in colouring: the smooth count's logarithms
// (taken in the kernel as each sample escapes) plus ShadeSample for every
// sample, against the kernel itself, on one core over every 8th pixel row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/bench_views.h"
#include "fractal/render_row.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The kernel's smooth count for an escaped sample, as it writes it.
double SmoothCount(int32_t i, double p, int32_t maxIterations) {
    const double smooth = i + 1 - std::log2(std::log2(p) / 2);
    return std::min(std::max(smooth, 0.01), static_cast<double>(maxIterations - 1));
}

void BM_ColoringShare(benchmark::State& state) {
    const bench::BenchView& view = bench::BenchViews()[state.range(0)];
    const fractal::RenderParams p = bench::FrameParams(view);
    const float logMaxIter = fractal::LogMaxIterations(p.maxIterations);
    const int32_t width = bench::kFrameWidth, height = bench::kFrameHeight;
    std::vector<float> smooth(4 * width), stripe(4 * width), tia(4 * width);
    std::vector<uint32_t> row(width);
    double kernelSeconds = 0.0, shadeSeconds = 0.0, logSeconds = 0.0, logSink = 0.0;
    for (auto _ : state) {
        for (int32_t y = 4; y < height; y += 8) {
            const Clock::time_point t0 = Clock::now();
            for (int32_t half = 0; half < 2; ++half) {
                fractal::IterateSampleRow(p, 2 * y + half, 2 * width, 2 * height,
                                          smooth.data() + half * 2 * width,
                                          stripe.data() + half * 2 * width, tia.data() + half * 2 * width);
            }
            const Clock::time_point t1 = Clock::now();
            fractal::ShadeSampleRows(p, width, logMaxIter, smooth.data(), stripe.data(), tia.data(),
                                     row.data());
            const Clock::time_point t2 = Clock::now();
            // The logarithms again, once per escaped sample, with a squared
            // modulus in the range an escape produces.
            for (float s : smooth) {
                if (s < static_cast<float>(p.maxIterations)) {
                    logSink += SmoothCount(static_cast<int32_t>(s), 65536.0 * (1.0 + s), p.maxIterations);
                }
            }
            const Clock::time_point t3 = Clock::now();
            kernelSeconds += Seconds(t1 - t0);
            shadeSeconds += Seconds(t2 - t1);
            logSeconds += Seconds(t3 - t2);
        }
    }
    benchmark::DoNotOptimize(logSink);
    const double frame = kernelSeconds + shadeSeconds;  // the kernel's time includes its logarithms
    state.counters["shade%"] = 100.0 * shadeSeconds / frame;
    state.counters["logs%"] = 100.0 * logSeconds / frame;
    state.counters["logs+shade%"] = 100.0 * (shadeSeconds + logSeconds) / frame;
    state.SetLabel(view.name);
}

}  // namespace

BENCHMARK(BM_ColoringShare)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
