// The kernel alone on one core: the vector path against scalar code doing the
// same work, over a fixed subset of each view's sample rows, in the same run.
// Rates count iterations lane by lane, so work/time is honest. Two baselines:
// the library's own scalar path (the reference the vector path must match,
// sharing its vectorised smooth-count logarithms) and a plain scalar
// implementation written straight from the algorithm. A third, the four-lane
// loop as the algorithm's text lays it out, calibrates the machine: its
// speed-up over the plain loop is what four lanes give here without tuning.
// The vector path is the process's own (ORBELLE_SIMD=avx2 forces AVX2);
// BM_KernelPaths times the AVX2 and AVX-512 paths against each other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string_view>

#include "bench/bench_views.h"
#include "bench/group_loop_kernel.h"
#include "bench/plain_scalar_kernel.h"
#include "bench/refill_loop_kernel.h"
#include "bench/tuned_loop_kernel.h"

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

// CPU seconds for one pass over the rows by `rowFunction`.
double SecondsOf(RowFunction rowFunction, const fractal::RenderParams& p) {
    const double start = bench::ThreadSeconds();
    RunRows(rowFunction, p);
    return bench::ThreadSeconds() - start;
}

void SetRates(benchmark::State& state, int viewIndex) {
    const double samples = static_cast<double>(KernelRows().size()) * bench::kSampleCols;
    state.counters["samples/s"] =
        benchmark::Counter(samples, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["iter/s"] = benchmark::Counter(static_cast<double>(IterationsOf(viewIndex)),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(bench::BenchViews()[viewIndex].name);
}

template <RowFunction kRow>
void BM_Kernel(benchmark::State& state) {
    const int view = static_cast<int>(state.range(0));
    const fractal::RenderParams p = bench::FrameParams(bench::BenchViews()[view]);
    IterationsOf(view);
    for (auto _ : state) RunRows(kRow, p);
    SetRates(state, view);
}

// The speed-up over the baselines. The four run in turn, five
// rounds, and each keeps its best time: on a shared machine whose speed
// drifts, every round sees the four under much the same conditions.
void BM_KernelSpeedup(benchmark::State& state) {
    const int view = static_cast<int>(state.range(0));
    const fractal::RenderParams p = bench::FrameParams(bench::BenchViews()[view]);
    double vector = 1e30, scalar = 1e30, plain = 1e30, groupLoop = 1e30;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            vector = std::min(vector, SecondsOf(fractal::IterateSampleRowCounted, p));
            scalar = std::min(scalar, SecondsOf(fractal::IterateSampleRowScalar, p));
            plain = std::min(plain, SecondsOf(bench::PlainScalarSampleRow, p));
            groupLoop = std::min(groupLoop, SecondsOf(bench::GroupLoopSampleRow, p));
        }
    }
    state.counters["x_scalar_path"] = scalar / vector;
    state.counters["x_plain_scalar"] = plain / vector;
    state.counters["group_loop_x_plain"] = plain / groupLoop;
    state.counters["vector_Giter/s"] = static_cast<double>(IterationsOf(view)) / vector * 1e-9;
    state.counters["plain_Giter/s"] = static_cast<double>(IterationsOf(view)) / plain * 1e-9;
    state.SetLabel(bench::BenchViews()[view].name);
}

// The kernel on a given vector path, whatever the process's own.
template <fractal::SimdPath kPath>
int64_t RowOnPath(const fractal::RenderParams& p, int32_t row, int32_t cols, int32_t rows, float* smooth,
                  float* stripe, float* tia) {
    return fractal::IterateSampleRowOnPath(kPath, p, row, cols, rows, smooth, stripe, tia);
}

// The AVX-512 path against the AVX2 path, in turn as above, five rounds.
void BM_KernelPaths(benchmark::State& state) {
    const int view = static_cast<int>(state.range(0));
    state.SetLabel(bench::BenchViews()[view].name);
    if (!fractal::CanRunSimdPath(fractal::SimdPath::Avx512)) {
        state.SkipWithError("this processor has no AVX-512");
        return;
    }
    const fractal::RenderParams p = bench::FrameParams(bench::BenchViews()[view]);
    double avx2 = 1e30, avx512 = 1e30;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            avx2 = std::min(avx2, SecondsOf(RowOnPath<fractal::SimdPath::Avx2>, p));
            avx512 = std::min(avx512, SecondsOf(RowOnPath<fractal::SimdPath::Avx512>, p));
        }
    }
    state.counters["avx512_x_avx2"] = avx2 / avx512;
    state.counters["avx2_Giter/s"] = static_cast<double>(IterationsOf(view)) / avx2 * 1e-9;
    state.counters["avx512_Giter/s"] = static_cast<double>(IterationsOf(view)) / avx512 * 1e-9;
}

// Iterations that `rowFunction` runs over the rows, as it counts them.
int64_t IterationsRunBy(RowFunction rowFunction, const fractal::RenderParams& p) {
    std::vector<float> a(bench::kSampleCols), b(bench::kSampleCols), c(bench::kSampleCols);
    int64_t total = 0;
    for (int32_t r : KernelRows()) {
        total += rowFunction(p, r, bench::kSampleCols, bench::kSampleRows, a.data(), b.data(), c.data());
    }
    return total;
}

// The kernel's smooth path on each vector path against the tuned loop of
// the same width (bench/tuned_loop_kernel.h), all in turn as above, five
// rounds; and, for scale, against the straightforward AVX2 loop with every
// test on every iteration (bench/refill_loop_kernel.cpp). `*_x_tuned` is the
// kernel's time over the tuned loop's (below 1 is faster). The tuned loop runs
// every sample that does not escape to the limit, where the kernel stops at
// a closed orbit, so the time ratio also holds what periodicity saves;
// `*_rate_x_tuned` is the tuned loop's iterations per second over the
// kernel's, each counting its own iterations: what the kernel's loop costs
// per step (above 1: the kernel steps more slowly). Smooth views only.
void BM_KernelAgainstRefill(benchmark::State& state) {
    const int view = static_cast<int>(state.range(0));
    state.SetLabel(bench::BenchViews()[view].name);
    const fractal::RenderParams p = bench::FrameParams(bench::BenchViews()[view]);
    const bool wide = fractal::CanRunSimdPath(fractal::SimdPath::Avx512);
    double avx2 = 1e30, avx512 = 1e30, refill = 1e30, tuned = 1e30, tunedWide = 1e30;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            avx2 = std::min(avx2, SecondsOf(RowOnPath<fractal::SimdPath::Avx2>, p));
            tuned = std::min(tuned, SecondsOf(bench::TunedLoopSampleRow, p));
            if (wide) {
                avx512 = std::min(avx512, SecondsOf(RowOnPath<fractal::SimdPath::Avx512>, p));
                tunedWide = std::min(tunedWide, SecondsOf(bench::TunedLoopSampleRowAvx512, p));
            }
            refill = std::min(refill, SecondsOf(bench::RefillLoopSampleRow, p));
        }
    }
    const double kernelIterations = static_cast<double>(IterationsOf(view));
    const double tunedIterations = static_cast<double>(IterationsRunBy(bench::TunedLoopSampleRow, p));
    const auto rateRatio = [&](double kernel, double loop) {
        return (tunedIterations / loop) / (kernelIterations / kernel);
    };
    state.counters["avx2_x_tuned"] = avx2 / tuned;
    state.counters["avx2_rate_x_tuned"] = rateRatio(avx2, tuned);
    state.counters["avx2_x_refill"] = avx2 / refill;
    if (wide) {
        state.counters["avx512_x_tuned512"] = avx512 / tunedWide;
        state.counters["avx512_rate_x_tuned512"] = rateRatio(avx512, tunedWide);
        state.counters["tuned512_Giter/s"] = tunedIterations / tunedWide * 1e-9;
    }
    state.counters["tuned_Giter/s"] = tunedIterations / tuned * 1e-9;
    state.counters["tuned_iter_x_kernel"] = tunedIterations / kernelIterations;
}

// The views the kernel is held against the tuned loops on: the whole set,
// seahorse valley, deep, and the period-3 bulb.
void TunedLoopViews(benchmark::internal::Benchmark* b) {
    for (const char* name : {"whole_set", "seahorse", "deep", "period3_bulb"}) {
        const auto& views = bench::BenchViews();
        const auto it = std::find_if(views.begin(), views.end(), [&](const bench::BenchView& v) {
            return std::string_view(v.name) == name;
        });
        b->Arg(static_cast<int>(it - views.begin()));
    }
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

void ViewArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(bench::BenchViews().size()); ++i) b->Arg(i);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Kernel, fractal::IterateSampleRowCounted)->Name("BM_KernelVector")->Apply(ViewArgs);
BENCHMARK_TEMPLATE(BM_Kernel, fractal::IterateSampleRowScalar)->Name("BM_KernelScalarPath")->Apply(ViewArgs);
BENCHMARK_TEMPLATE(BM_Kernel, bench::PlainScalarSampleRow)->Name("BM_KernelPlainScalar")->Apply(ViewArgs);
BENCHMARK_TEMPLATE(BM_Kernel, bench::GroupLoopSampleRow)->Name("BM_KernelGroupLoop")->Apply(ViewArgs);
BENCHMARK(BM_KernelSpeedup)->Apply(ViewArgs)->Iterations(1);
BENCHMARK(BM_KernelPaths)->Apply(ViewArgs)->Iterations(1);
BENCHMARK(BM_KernelAgainstRefill)->Apply(TunedLoopViews);
