// The share of a frame spent in colouring: the smooth count's logarithms
// (taken in the kernel as each sample escapes) plus ShadeSample for every
// sample, against the kernel itself, on one core over every 8th pixel row.
// Each stage is timed in this thread's CPU time, so that on a shared machine
// a stage is not charged for the time the thread waited for a core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_views.h"
#include "fractal/render/render_row.h"
#include "fractal/shading/smooth_count.h"

namespace {

// The kernel's smooth counts, four escaped samples at a time as it takes them.
float SmoothCountsOf(const std::vector<double>& i, const std::vector<double>& p, int32_t maxIterations) {
    __m128 sink = _mm_setzero_ps();
    for (std::size_t k = 0; k + 4 <= i.size(); k += 4) {
        sink = _mm_add_ps(sink, fractal::kernel::SmoothCounts(_mm256_loadu_pd(&i[k]), _mm256_loadu_pd(&p[k]),
                                                               maxIterations));
    }
    return _mm_cvtss_f32(sink);
}

void BM_ColoringShare(benchmark::State& state) {
    const bench::BenchView& view = bench::BenchViews()[state.range(0)];
    const fractal::RenderParams p = bench::FrameParams(view);
    const float logMaxIter = fractal::LogMaxIterations(p.maxIterations);
    const int32_t width = bench::kFrameWidth, height = bench::kFrameHeight;
    std::vector<float> smooth(4 * width), stripe(4 * width), tia(4 * width);
    std::vector<uint32_t> row(width);
    std::vector<double> escapeIndex, escapeP;
    double kernelSeconds = 0.0, shadeSeconds = 0.0, logSeconds = 0.0, logSink = 0.0;
    for (auto _ : state) {
        for (int32_t y = 4; y < height; y += 8) {
            const double t0 = bench::ThreadSeconds();
            for (int32_t half = 0; half < 2; ++half) {
                fractal::IterateSampleRow(p, 2 * y + half, 2 * width, 2 * height,
                                          smooth.data() + half * 2 * width,
                                          stripe.data() + half * 2 * width, tia.data() + half * 2 * width);
            }
            const double t1 = bench::ThreadSeconds();
            fractal::ShadeSampleRows(p, width, logMaxIter, smooth.data(), stripe.data(), tia.data(),
                                     row.data());
            const double t2 = bench::ThreadSeconds();
            // The logarithms again, once per escaped sample, with a squared
            // modulus in the range an escape produces.
            escapeIndex.clear();
            escapeP.clear();
            for (float s : smooth) {
                if (s < static_cast<float>(p.maxIterations)) {
                    escapeIndex.push_back(std::floor(s));
                    escapeP.push_back(65536.0 * (1.0 + s));
                }
            }
            const double t2b = bench::ThreadSeconds();
            logSink += SmoothCountsOf(escapeIndex, escapeP, p.maxIterations);
            const double t3 = bench::ThreadSeconds();
            kernelSeconds += t1 - t0;
            shadeSeconds += t2 - t1;
            logSeconds += t3 - t2b;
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

namespace {

// Shading alone over a prepared buffer of one view's samples (every 8th pixel
// row), through the same row shading as RenderRow.
void BM_ShadeRows(benchmark::State& state) {
    const bench::BenchView& view = bench::BenchViews()[state.range(0)];
    const fractal::RenderParams p = bench::FrameParams(view);
    const float logMaxIter = fractal::LogMaxIterations(p.maxIterations);
    const int32_t width = bench::kFrameWidth, height = bench::kFrameHeight;
    std::vector<std::vector<float>> rows;
    for (int32_t y = 4; y < height; y += 8) {
        std::vector<float> samples(12 * width);
        for (int32_t half = 0; half < 2; ++half) {
            fractal::IterateSampleRow(p, 2 * y + half, 2 * width, 2 * height,
                                      samples.data() + half * 2 * width,
                                      samples.data() + 4 * width + half * 2 * width,
                                      samples.data() + 8 * width + half * 2 * width);
        }
        rows.push_back(std::move(samples));
    }
    std::vector<uint32_t> out(width);
    for (auto _ : state) {
        for (const std::vector<float>& s : rows) {
            fractal::ShadeSampleRows(p, width, logMaxIter, s.data(), s.data() + 4 * width,
                                     s.data() + 8 * width, out.data());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["samples/s"] = benchmark::Counter(4.0 * width * rows.size(),
                                                     benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(view.name);
}

}  // namespace

BENCHMARK(BM_ShadeRows)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
