// The kernel alone on one core: the vector path against the plain scalar
// implementation of the same algorithm, over a fixed subset of each view's
// sample rows. Rates count iterations lane by lane, so work/time is honest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "bench/bench_views.h"

namespace {

using RowFunction = int64_t (*)(const fractal::RenderParams&, int32_t, int32_t, int32_t, float*,
                                float*, float*);

// Every 16th sample row: 135 rows of 3840 samples spread over the frame.
const std::vector<int32_t>& KernelRows() {
    static const std::vector<int32_t> rows = bench::SampleRowSubset(16);
    return rows;
}

int64_t IterationsOf(int viewIndex) {
    static std::map<int, int64_t> cache;
    auto it = cache.find(viewIndex);
    if (it == cache.end()) {
        it = cache.emplace(viewIndex, bench::CountIterations(bench::BenchViews()[viewIndex], KernelRows())).first;
    }
    return it->second;
}

void RunRows(RowFunction rowFunction, const fractal::RenderParams& p) {
    static std::vector<float> a(bench::kSampleCols), b(bench::kSampleCols), c(bench::kSampleCols);
    for (int32_t r : KernelRows()) {
        rowFunction(p, r, bench::kSampleCols, bench::kSampleRows, a.data(), b.data(), c.data());
    }
    benchmark::DoNotOptimize(a.data());
}

void SetRates(benchmark::State& state, int viewIndex) {
    const double samples = static_cast<double>(KernelRows().size()) * bench::kSampleCols;
    state.counters["samples/s"] =
        benchmark::Counter(samples, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["iter/s"] = benchmark::Counter(static_cast<double>(IterationsOf(viewIndex)),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(bench::BenchViews()[viewIndex].name);
}

void BM_KernelVector(benchmark::State& state) {
    const int view = static_cast<int>(state.range(0));
    const fractal::RenderParams p = bench::FrameParams(bench::BenchViews()[view]);
    IterationsOf(view);
    for (auto _ : state) RunRows(fractal::IterateSampleRowCounted, p);
    SetRates(state, view);
}

void BM_KernelScalar(benchmark::State& state) {
    const int view = static_cast<int>(state.range(0));
    const fractal::RenderParams p = bench::FrameParams(bench::BenchViews()[view]);
    IterationsOf(view);
    for (auto _ : state) RunRows(fractal::IterateSampleRowScalar, p);
    SetRates(state, view);
}

void ViewArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(bench::BenchViews().size()); ++i) b->Arg(i);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_KernelVector)->Apply(ViewArgs);
BENCHMARK(BM_KernelScalar)->Apply(ViewArgs);
