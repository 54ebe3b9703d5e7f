// What a colour style costs: frames of one view in the Stripe and TIA styles
// against the Smooth frame of the same view, on one core through RenderRow
// (kernel and colouring) over every 8th pixel row. The three styles run in
// turn, five rounds, and each keeps its best thread CPU time, so that a
// shared machine treats them alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bench_views.h"
#include "fractal/render/render_row.h"

namespace {

double FrameSeconds(const fractal::RenderParams& p) {
    static std::vector<uint32_t> row(bench::kFrameWidth);
    const float logMaxIter = fractal::LogMaxIterations(p.maxIterations);
    const double start = bench::ThreadSeconds();
    for (int32_t y = 4; y < bench::kFrameHeight; y += 8) {
        fractal::RenderRow(p, y, bench::kFrameWidth, bench::kFrameHeight, logMaxIter, row.data());
    }
    benchmark::DoNotOptimize(row.data());
    return bench::ThreadSeconds() - start;
}

void BM_StyleFrames(benchmark::State& state) {
    const bench::BenchView& view = bench::BenchViews()[state.range(0)];
    fractal::RenderParams p = bench::FrameParams(view);
    double seconds[3] = {1e30, 1e30, 1e30};
    const int32_t styles[3] = {fractal::Smooth, fractal::Stripe, fractal::TIA};
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            for (int s = 0; s < 3; ++s) {
                p.colorStyle = styles[s];
                seconds[s] = std::min(seconds[s], FrameSeconds(p));
            }
        }
    }
    state.counters["smooth_ms"] = 1e3 * seconds[0];
    state.counters["stripe_ms"] = 1e3 * seconds[1];
    state.counters["tia_ms"] = 1e3 * seconds[2];
    state.counters["stripe_x_smooth"] = seconds[1] / seconds[0];
    state.counters["tia_x_smooth"] = seconds[2] / seconds[0];
    state.SetLabel(view.name);
}

}  // namespace

BENCHMARK(BM_StyleFrames)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);
