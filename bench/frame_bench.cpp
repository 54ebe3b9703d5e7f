// Whole 1920x1080 frames, 2x2 supersampled, through the worker pool with as
// many workers as the screen saver would start on this machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <thread>

#include "bench/bench_views.h"
#include "fractal/render/render_strategy.h"

namespace {

// Counting covers every sample row of the view, and the benchmark library may call BM_Frame
// several times while it settles how many frames to time, so the count is kept per view index. The
// map has no lock: call this from one thread.
int64_t FrameIterationsOf(int viewIndex) {
    static std::map<int, int64_t> cache;
    auto it = cache.find(viewIndex);
    if (it == cache.end()) {
        it = cache.emplace(viewIndex, bench::CountIterations(bench::BenchViews()[viewIndex],
                                                             bench::SampleRowSubset(1)))
                 .first;
    }
    return it->second;
}

void BM_Frame(benchmark::State& state) {
    const int view = static_cast<int>(state.range(0));
    const fractal::RenderParams p = bench::FrameParams(bench::BenchViews()[view]);
    const int64_t iterations = FrameIterationsOf(view);
    std::vector<uint32_t> canvasPixels(static_cast<std::size_t>(bench::kFrameWidth) * bench::kFrameHeight);
    wsse::PixelView canvas{canvasPixels.data(), bench::kFrameWidth, bench::kFrameHeight};
    fractal::CPURenderStrategy strategy;
    // Started before the timed loop, so that creating threads stays out of the frame times.
    strategy.StartWorkers(bench::kFrameWidth, bench::kFrameHeight,
                          static_cast<int32_t>(std::thread::hardware_concurrency()));
    for (auto _ : state) {
        // This thread sleeps between polls and leaves the cores to the workers; in return, a
        // frame's time can include the tail of a sleep that outlasts the work.
        strategy.StartFrame(p, canvas);
        while (!strategy.IsFrameReady()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        strategy.FinishFrame(p, canvas);
    }
    const double samples = static_cast<double>(bench::kSampleCols) * bench::kSampleRows;
    state.counters["samples/s"] =
        benchmark::Counter(samples, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["iter/s"] = benchmark::Counter(static_cast<double>(iterations),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["workers"] = strategy.ThreadCount();
    state.SetLabel(bench::BenchViews()[view].name);
}

}  // namespace

// The range indexes BenchViews(), which must hold at least six views. Wall time sets the rates,
// since the timing thread mostly sleeps; CPU time is summed over the whole process.
BENCHMARK(BM_Frame)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
