/*
 * Renders a deep zoom frame by frame: the index gives the view, the view fills a grid of samples,
 * and the grid is shaded into a picture for the sink. Each frame picks its own way to fill the
 * grid, the kernel in doubles or perturbation against one shared orbit. The grid and the picture
 * are reused from frame to frame, so the sink must be done with each picture, or have its own
 * copy, when Write returns.
 */
#include "tools/render/deep_flight_render.h"

#include <cmath>
#include <vector>

#include "engine/run/stop_signal.h"
#include "fractal/deep/perturbation_renderer.h"
#include "fractal/deep/view_precision.h"
#include "fractal/kernel/kernel.h"
#include "tools/render/sample_grid.h"

namespace render_tool {
namespace {

// Both sides are cast first, as whole-number division would make 1920 by 1080 come out as 1.
float AspectRatio(const DeepFlightRun& run) { return static_cast<float>(run.width) / static_cast<float>(run.height); }

// Asks about sample rows, two per pixel: 1080 rows of pixels need 2160 rows told apart.
bool IsPastDoubles(const DeepFlightRun& run, const DeepFlightView& view) {
    return !fractal::deep::DoublesResolve(view.centerX, view.centerY, view.height, AspectRatio(run), 2 * run.height);
}

fractal::RenderParams ParamsOf(const DeepFlightRun& run, const DeepFlightView& view) {
    fractal::RenderParams params;
    params.centerX = view.centerX;
    params.centerY = view.centerY;
    // Perturbation takes its height from the view itself; this double serves the kernel and the
    // shading.
    params.viewHeight = view.height.ToDouble();
    params.maxIterations = view.maxIterations;
    params.colorStyle = run.colorStyle;
    params.hueIndex = run.hueIndex;
    params.colorPhase = run.colorPhase;
    params.aspectRatio = AspectRatio(run);
    return params;
}

// Fills the frame's samples; false if Ctrl+C left rows unfilled.
bool FillByPerturbation(const DeepFlightRun& run, const DeepFlightView& view, const fractal::RenderParams& params,
                        const fractal::deep::ReferenceOrbit& orbit, SampleGrid& grid) {
    fractal::deep::DeepFrame frame;
    // Only a pointer is kept, so the orbit must outlive the renderer.
    frame.orbit = &orbit;
    // Point and offset are passed apart, because their sum in a double would lose an offset
    // smaller than the point's last digit.
    frame.referenceRe = run.setup.targetX;
    frame.referenceIm = run.setup.targetY;
    frame.offsetRe = view.offsetRe;
    frame.offsetIm = view.offsetIm;
    frame.viewHeight = view.height;
    frame.aspectRatio = AspectRatio(run);
    frame.maxIterations = view.maxIterations;
    // The same radius as the kernel gets, so both ways share one escape limit.
    frame.bailoutRadius = params.bailoutRadius;
    frame.colorStyle = run.colorStyle;
    const fractal::deep::PerturbationRenderer renderer(frame, grid.cols, grid.rows);
    return FillSampleGrid([&](int32_t row, float* smooth, float* stripe,
                              float* tia) { renderer.IterateSampleRow(row, smooth, stripe, tia); },
                          run.threads, grid, nullptr, wsse::StopRequested);
}

bool FillByKernel(const DeepFlightRun& run, const fractal::RenderParams& params, SampleGrid& grid) {
    return FillSampleGrid([&](int32_t row, float* smooth, float* stripe, float* tia) {
        fractal::IterateSampleRow(params, row, grid.cols, grid.rows, smooth, stripe, tia);
    }, run.threads, grid, nullptr, wsse::StopRequested);
}

void LogView(std::FILE* log, int64_t index, const DeepFlightView& view, bool perturbed) {
    const double log10 = fractal::deep::Log10(view.height);
    const double exponent = std::floor(log10);
    std::fprintf(log, "frame=%lld height=%.4fe%+.0f iterations=%d path=%s\n", static_cast<long long>(index),
                 std::pow(10.0, log10 - exponent), exponent, view.maxIterations, perturbed ? "perturbation" : "kernel");
    std::fflush(log);
}

}  // namespace

// The last frame is the deepest of a zoom in, so it answers for the whole flight.
bool DeepFlightNeedsOrbit(const DeepFlightRun& run) {
    return IsPastDoubles(run, DeepFlightViewAt(run.setup, run.setup.frameCount - 1));
}

FlightResult RenderDeepFlight(const DeepFlightRun& run, const fractal::deep::ReferenceOrbit* orbit, FrameSink& sink,
                              FrameProgress& progress) {
    SampleGrid grid(2 * run.width, 2 * run.height);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(run.width) * run.height, 0xFF000000u);
    wsse::PixelView picture{pixels.data(), run.width, run.height};
    for (int64_t index = 0; index < run.setup.frameCount; ++index) {
        const DeepFlightView view = DeepFlightViewAt(run.setup, index);
        const fractal::RenderParams params = ParamsOf(run, view);
        // Without an orbit the kernel draws the frame, whatever its depth.
        const bool perturbed = orbit != nullptr && IsPastDoubles(run, view);
        const bool filled =
            perturbed ? FillByPerturbation(run, view, params, *orbit, grid) : FillByKernel(run, params, grid);
        // Leaves before shading, so a partly filled grid does not reach the sink.
        if (!filled) return FlightResult::Interrupted;
        // The 2 must match the factor the grid was made with.
        ShadeSampleGrid(grid, 2, params, picture);
        if (run.viewLog != nullptr) LogView(run.viewLog, index, view, perturbed);
        if (!sink.Write(picture)) return FlightResult::SinkFailed;
        // Checked after the write, so a finished frame is still delivered.
        if (wsse::StopRequested()) return FlightResult::Interrupted;
        progress.Update(index + 1, FrameProgress::Clock::now());
    }
    progress.Finish(FrameProgress::Clock::now());
    return FlightResult::Done;
}

}  // namespace render_tool
