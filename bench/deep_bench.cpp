// Deep views: what the approximation table saves at 1e-100, what a
// perturbation step costs in FloatExp against the same step in doubles, and
// what it costs against the double kernel on a view both can render.
// Both over every 64th sample row of a 1920x1080 frame with 2x2 samples, on
// one core, each side timed by its thread's CPU time in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_views.h"
#include "fractal/deep/decimal_text.h"
#include "fractal/deep/perturbation.h"
#include "fractal/deep/perturbation_renderer.h"
#include "fractal/deep/reference_orbit.h"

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

// 1e-100 at 20,000 iterations, where the deltas fit doubles: seconds per
// single step with the deltas in FloatExp over the same in doubles.
void BM_FloatExpAgainstDoubleSteps(benchmark::State& state) {
    const FloatExp height = *fractal::deep::ParseDecimal("1e-100");
    constexpr int32_t kIterations = 20000;
    const fractal::deep::ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        kDeepRe, kDeepIm, fractal::deep::ReferencePrecisionBits(height), kIterations, kBailout);
    RowsRun floatExp, plain;
    for (auto _ : state) {
        floatExp = RunSingleSteps<FloatExp>(orbit, height, kIterations);
        plain = RunSingleSteps<double>(orbit, height, kIterations);
    }
    const double floatExpPerStep = floatExp.seconds / static_cast<double>(floatExp.steps);
    const double plainPerStep = plain.seconds / static_cast<double>(plain.steps);
    state.counters["floatexp_x_double_per_step"] = floatExpPerStep / plainPerStep;
    state.counters["floatexp_ns_per_step"] = floatExpPerStep * 1e9;
    state.counters["double_ns_per_step"] = plainPerStep * 1e9;
}

// The seahorse at 1e-10 (deep for a screen saver, shallow for perturbation):
// seconds per iteration of single perturbation steps over the kernel's.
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
    RowsRun perturbed, kernel;
    for (auto _ : state) {
        perturbed = RunRows(PerturbationRenderer(frame, bench::kSampleCols, bench::kSampleRows));
        kernel = {};
        const double start = bench::ThreadSeconds();
        for (int32_t row = kRowStep / 2; row < bench::kSampleRows; row += kRowStep) {
            kernel.steps += fractal::IterateSampleRowCounted(params, row, bench::kSampleCols, bench::kSampleRows,
                                                             smooth.data(), stripe.data(), tia.data());
        }
        kernel.seconds = bench::ThreadSeconds() - start;
    }
    const double perturbedPerStep = perturbed.seconds / static_cast<double>(perturbed.steps);
    const double kernelPerStep = kernel.seconds / static_cast<double>(kernel.steps);
    state.counters["perturbation_x_kernel_per_iteration"] = perturbedPerStep / kernelPerStep;
    state.counters["perturbation_ns_per_iteration"] = perturbedPerStep * 1e9;
}

}  // namespace

BENCHMARK(BM_DeepApproximationAgainstSingleSteps)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FloatExpAgainstDoubleSteps)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PerturbationAgainstKernel)->Iterations(1)->Unit(benchmark::kSecond);
