// Deep views: what the approximation table saves at 1e-100, what a
// perturbation step costs in FloatExp against the same step in doubles, what
// a step in lanes costs against the double kernel on a view both can render
// (per vector width), and the frame times of three kinds of deep view. All
// over every 64th sample row of a 1920x1080 frame with 2x2 samples, on one
// core, each side timed by its thread's CPU time in one run.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/bench_views.h"
#include "fractal/deep/decimal_text.h"
#include "fractal/deep/perturbation.h"
#include "fractal/deep/perturbation_renderer.h"
#include "fractal/deep/reference_orbit.h"
#include "fractal/kernel/kernel.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/simd/simd_dispatch.h"

namespace {

using fractal::deep::DeepFrame;
using fractal::deep::Complex;
using fractal::deep::FloatExp;
using fractal::deep::PerturbationRenderer;

constexpr int32_t kRowStep = 64;
constexpr int32_t kColStep = 16;  // for single samples, which have no row of their own
// The views' bailout radius, as the renderer takes it.
const double kBailout = fractal::RenderParams{}.bailoutRadius;

// A minibrot of period 136 near c = i, a hundredth of the view across.
constexpr const char* kDeepRe =
    "0.00000000000000000000000000000000000000000000000000029841184986255038552524472823895706675992676009742217549367166162283384911";
constexpr const char* kDeepIm =
    "1.00000000000000000000000000000000000000000000000000310500199216331821865264130428246821287368747707546729582291852305609421895";

struct RowsRun {
    double seconds = 0.0;
    int64_t steps = 0;
};

RowsRun RunRows(const PerturbationRenderer& renderer) {
    std::vector<float> smooth(bench::kSampleCols), stripe(bench::kSampleCols), tia(bench::kSampleCols);
    RowsRun run;
    const double start = bench::ThreadSeconds();
    for (int32_t row = kRowStep / 2; row < bench::kSampleRows; row += kRowStep) {
        run.steps += renderer.IterateSampleRow(row, smooth.data(), stripe.data(), tia.data());
    }
    run.seconds = bench::ThreadSeconds() - start;
    return run;
}

DeepFrame FrameOf(const fractal::deep::ReferenceOrbit& orbit, double re, double im, const FloatExp& height,
                  int32_t maxIterations) {
    DeepFrame frame;
    frame.orbit = &orbit;
    frame.referenceRe = re;
    frame.referenceIm = im;
    frame.viewHeight = height;
    frame.aspectRatio = static_cast<float>(bench::kFrameWidth) / bench::kFrameHeight;
    frame.maxIterations = maxIterations;
    return frame;
}

// 1e-100 at 100,000 iterations: approximated steps against single steps.
void BM_DeepApproximationAgainstSingleSteps(benchmark::State& state) {
    const FloatExp height = *fractal::deep::ParseDecimal("1e-100");
    constexpr int32_t kIterations = 100000;
    const fractal::deep::ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        kDeepRe, kDeepIm, fractal::deep::ReferencePrecisionBits(height), kIterations, kBailout);
    DeepFrame frame = FrameOf(orbit, 0.0, 1.0, height, kIterations);
    RowsRun approximated, single;
    for (auto _ : state) {
        frame.useApproximation = true;
        approximated = RunRows(PerturbationRenderer(frame, bench::kSampleCols, bench::kSampleRows));
        frame.useApproximation = false;
        single = RunRows(PerturbationRenderer(frame, bench::kSampleCols, bench::kSampleRows));
    }
    state.counters["single_x_approximated"] = single.seconds / approximated.seconds;
    state.counters["iterations_per_step"] = static_cast<double>(single.steps) / approximated.steps;
    state.counters["approximated_s"] = approximated.seconds;
}

// Single perturbation steps of one sample in every 16 of each row of
// samples, their deltas in T.
template <class T>
RowsRun RunSingleSteps(const fractal::deep::ReferenceOrbit& orbit, const FloatExp& height, int32_t maxIterations) {
    const FloatExp width = height * (static_cast<double>(bench::kFrameWidth) / bench::kFrameHeight);
    fractal::deep::NoOrbitSums sums;
    RowsRun run;
    const double start = bench::ThreadSeconds();
    for (int32_t row = kRowStep / 2; row < bench::kSampleRows; row += kRowStep) {
        for (int32_t col = kColStep / 2; col < bench::kSampleCols; col += kColStep) {
            const FloatExp re = width * ((col + 0.5) / bench::kSampleCols - 0.5);
            const FloatExp im = height * ((row + 0.5) / bench::kSampleRows - 0.5);
            const Complex<T> c{T(re.ToDouble()), T(im.ToDouble())};
            run.steps += fractal::deep::IteratePerturbed<T>(orbit, nullptr, c, maxIterations, kBailout * kBailout, sums).steps;
        }
    }
    run.seconds = bench::ThreadSeconds() - start;
    return run;
}

// The Misiurewicz point c = i at 1e-100, where the deltas fit doubles and
// every sample escapes (inside samples would stop early, leaving steps of
// another mix to each side): seconds per single step with the deltas in
// FloatExp over the same in doubles, as the renderer's rows take them (in
// lanes: FloatExp rows in scaled doubles) and one sample at a time.
void BM_FloatExpAgainstDoubleSteps(benchmark::State& state) {
    const FloatExp height = *fractal::deep::ParseDecimal("1e-100");
    constexpr int32_t kIterations = 20000;
    const fractal::deep::ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        "0", "1", fractal::deep::ReferencePrecisionBits(height), kIterations, kBailout);
    DeepFrame frame = FrameOf(orbit, 0.0, 1.0, height, kIterations);
    frame.useApproximation = false;
    RowsRun floatExpRows, plainRows, floatExp, plain;
    for (auto _ : state) {
        frame.floatExpDeltas = true;
        floatExpRows = RunRows(PerturbationRenderer(frame, bench::kSampleCols, bench::kSampleRows));
        frame.floatExpDeltas = false;
        plainRows = RunRows(PerturbationRenderer(frame, bench::kSampleCols, bench::kSampleRows));
        floatExp = RunSingleSteps<FloatExp>(orbit, height, kIterations);
        plain = RunSingleSteps<double>(orbit, height, kIterations);
    }
    const auto perStep = [](const RowsRun& run) { return run.seconds / static_cast<double>(run.steps); };
    state.counters["lanes_floatexp_x_double_per_step"] = perStep(floatExpRows) / perStep(plainRows);
    state.counters["lanes_floatexp_ns_per_step"] = perStep(floatExpRows) * 1e9;
    state.counters["lanes_double_ns_per_step"] = perStep(plainRows) * 1e9;
    state.counters["alone_floatexp_x_double_per_step"] = perStep(floatExp) / perStep(plain);
}

// The seahorse at 1e-10 (deep for a screen saver, shallow for perturbation):
// seconds per iteration of single perturbation steps in lanes over the
// kernel's, each on the same vector path, for every path this processor runs.
void BM_PerturbationAgainstKernel(benchmark::State& state) {
    const bench::BenchView& view = bench::BenchViews()[2];
    const fractal::RenderParams params = bench::FrameParams(view);
    const FloatExp height(view.height);
    const fractal::deep::ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        "-0.743643887037151", "0.131825904205312", fractal::deep::ReferencePrecisionBits(height),
        view.maxIterations, kBailout);
    DeepFrame frame = FrameOf(orbit, view.x, view.y, height, view.maxIterations);
    frame.useApproximation = false;
    std::vector<float> smooth(bench::kSampleCols), stripe(bench::kSampleCols), tia(bench::kSampleCols);
    struct PathRun {
        fractal::SimdPath path;
        const char* name;
        RowsRun perturbed, kernel;
    };
    std::vector<PathRun> runs;
    for (const auto& [path, name] : {std::pair{fractal::SimdPath::Avx2, "avx2"},
                                     std::pair{fractal::SimdPath::Avx512, "avx512"}}) {
        if (fractal::CanRunSimdPath(path)) runs.push_back({path, name, {}, {}});
    }
    for (auto _ : state) {
        for (PathRun& run : runs) {
            frame.lanesPath = run.path;
            run.perturbed = RunRows(PerturbationRenderer(frame, bench::kSampleCols, bench::kSampleRows));
            run.kernel = {};
            const double start = bench::ThreadSeconds();
            for (int32_t row = kRowStep / 2; row < bench::kSampleRows; row += kRowStep) {
                run.kernel.steps += fractal::IterateSampleRowOnPath(run.path, params, row, bench::kSampleCols,
                                                                    bench::kSampleRows, smooth.data(), stripe.data(),
                                                                    tia.data(), fractal::kernel::kNearSquared);
            }
            run.kernel.seconds = bench::ThreadSeconds() - start;
        }
    }
    for (const PathRun& run : runs) {
        const double perturbedPerStep = run.perturbed.seconds / static_cast<double>(run.perturbed.steps);
        const double kernelPerStep = run.kernel.seconds / static_cast<double>(run.kernel.steps);
        state.counters[std::string(run.name) + "_lanes_x_kernel_per_iteration"] = perturbedPerStep / kernelPerStep;
        state.counters[std::string(run.name) + "_lanes_ns_per_iteration"] = perturbedPerStep * 1e9;
    }
}

// A deep view's frame (every 64th row) as the renderer draws it: the table,
// the lanes, the interior test.
struct DeepView {
    const char* name;
    std::string re, im;
    const char* height;
    int32_t maxIterations;
};

std::vector<DeepView> DeepViews() {
    return {
        // The period-46 minibrot near c = i filling the view: a twelfth of
        // the samples inside, at a limit of a million.
        {"interior", "0.00000000000000015200609467559407569035954486455407",
         "1.00000000000000035755844194774754648080342670642929", "5e-32", 1000000},
        // The Misiurewicz point c = i at 1e-80: chaotic escaping orbits, few
        // approximated steps.
        {"misiurewicz", "0", "1", "1e-80", 20000},
        // c = i at 1e-200, deltas that were FloatExp before and are doubles now.
        {"1e-200", "0", "1", "1e-200", 20000},
        // c = i at 1e-400, deltas in FloatExp: rows in scaled doubles.
        {"1e-400", "0", "1", "1e-400", 20000},
    };
}

void BM_DeepFrames(benchmark::State& state) {
    const DeepView view = DeepViews()[static_cast<size_t>(state.range(0))];
    state.SetLabel(view.name);
    const FloatExp height = *fractal::deep::ParseDecimal(view.height);
    // As the render tool computes it: at a nucleus it ends at the period.
    const fractal::deep::ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        view.re, view.im, fractal::deep::ReferencePrecisionBits(height), view.maxIterations, kBailout, nullptr,
        height);
    const DeepFrame frame = FrameOf(orbit, 0.0, 1.0, height, view.maxIterations);
    RowsRun run;
    for (auto _ : state) run = RunRows(PerturbationRenderer(frame, bench::kSampleCols, bench::kSampleRows));
    state.counters["frame_rows_s"] = run.seconds;
    state.counters["steps"] = static_cast<double>(run.steps);
}

}  // namespace

BENCHMARK(BM_DeepApproximationAgainstSingleSteps)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FloatExpAgainstDoubleSteps)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PerturbationAgainstKernel)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepFrames)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond);
