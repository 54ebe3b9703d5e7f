// orbelle-render: renders one view through the screen saver's own row and
// worker-pool code and writes it as a PNG picture and/or raw pixel words, or
// renders a route's whole flight as a video or as numbered PNG pictures.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fractal/deep/perturbation_renderer.h"
#include "fractal/deep/view_precision.h"
#include "fractal/content/fractal_settings.h"
#include "fractal/kernel/kernel.h"
#include "engine/pixels/pixel_view.h"
#include "engine/run/stop_signal.h"
#include "fractal/render/render_strategy.h"
#include "fractal/deep/mpfr/dive_search.h"
#include "tools/render/deep_flight_render.h"
#include "tools/render/flight_render.h"
#include "tools/render/png_folder_sink.h"
#include "tools/render/png_output.h"
#include "tools/render/process_setup.h"
#include "tools/render/progress_meter.h"
#include "tools/render/raw_output.h"
#include "tools/render/reference_task.h"
#include "tools/render/render_options.h"
#include "tools/render/sample_grid.h"
#include "tools/render/video_sink.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;  // also: no encoder for the output asked for
// 128 plus 2, the number of SIGINT: the shell convention for a program ended by Ctrl+C.
constexpr int kExitInterrupted = 130;

// Hands back the code it was given, so a caller can report and leave in one return statement.
int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "orbelle-render: %s\n", message.c_str());
    return code;
}

// A positive thread count in the options wins; otherwise WorkerCountFor chooses from the number of
// processors. hardware_concurrency may return 0 when that number is unknown, and the 0 is passed
// on as it is.
int32_t WorkerThreads(const render_tool::RenderOptions& options) {
    if (options.threads > 0) return options.threads;
    const unsigned processors = std::thread::hardware_concurrency();
    return fractal::WorkerCountFor(static_cast<int32_t>(processors));
}

// Renders the frame into `canvas` exactly as the screen saver renders one.
void RenderFrame(const fractal::RenderParams& params, int32_t threads, wsse::PixelView& canvas) {
    fractal::CPURenderStrategy strategy;
    // The order matters: the pool is started for the canvas size before it gets a frame, and
    // FinishFrame waits until IsFrameReady says yes. In between this thread only polls every 20 ms
    // to move the progress display.
    strategy.StartThreads(canvas.width, canvas.height, threads);
    render_tool::ProgressMeter progress(canvas.height, stderr, render_tool::ProgressMeter::Clock::now());
    strategy.StartFrame(params, canvas);
    while (!strategy.IsFrameReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        progress.Update(strategy.RowsDone(), render_tool::ProgressMeter::Clock::now());
    }
    progress.Finish(render_tool::ProgressMeter::Clock::now());
    strategy.FinishFrame(params, canvas);
}

// Every sample of the picture from `source`, on the tool's workers, with the
// progress bar.
render_tool::SampleGrid FillGrid(const render_tool::RenderOptions& options,
                                 const render_tool::SampleRowSource& source) {
    // The grid has side x side samples for each pixel: with 3 per side, a 1920x1080 picture takes
    // 5760x3240 samples. The meter therefore counts sample rows, not picture rows.
    const int32_t side = options.samplesPerSide;
    render_tool::SampleGrid grid(side * options.width, side * options.height);
    render_tool::ProgressMeter progress(grid.rows, stderr, render_tool::ProgressMeter::Clock::now());
    render_tool::FillSampleGrid(source, WorkerThreads(options), grid, &progress);
    return grid;
}

// The samples of a view past the precision of doubles, by perturbation
// against the reference orbit at the view's centre.
render_tool::SampleGrid RenderDeepSamples(const render_tool::RenderOptions& options, const fractal::RenderParams& params,
                                          const fractal::deep::ReferenceOrbit& orbit) {
    fractal::deep::DeepFrame frame;
    // The frame only points at the orbit, so the caller's orbit must outlive the renderer built
    // below. The reference point has to be the one the orbit was computed for, which in Render is
    // the view's own centre.
    frame.orbit = &orbit;
    frame.referenceRe = options.centerX;
    frame.referenceIm = options.centerY;
    frame.viewHeight = options.exactHeight;
    frame.aspectRatio = params.aspectRatio;
    frame.maxIterations = params.maxIterations;
    frame.bailoutRadius = params.bailoutRadius;
    frame.colorStyle = params.colorStyle;
    const int32_t side = options.samplesPerSide;
    // Built once at sample resolution. The lambda borrows it, which works because FillGrid returns
    // only with the finished grid, while the renderer is still in scope.
    const fractal::deep::PerturbationRenderer renderer(frame, side * options.width, side * options.height);
    return FillGrid(options, [&](int32_t row, float* smooth, float* stripe, float* tia) {
        renderer.IterateSampleRow(row, smooth, stripe, tia);
    });
}

// The samples of a view that doubles resolve, from the screen saver's kernel.
render_tool::SampleGrid RenderKernelSamples(const render_tool::RenderOptions& options,
                                            const fractal::RenderParams& params) {
    // The kernel is given the size in samples instead of pixels, so that its row number matches
    // the row of the grid being filled.
    const int32_t cols = options.samplesPerSide * options.width, rows = options.samplesPerSide * options.height;
    return FillGrid(options, [&](int32_t row, float* smooth, float* stripe, float* tia) {
        fractal::IterateSampleRow(params, row, cols, rows, smooth, stripe, tia);
    });
}

// The height passed on is in sample rows, because samples lie closer together than pixels: at 3
// per side, a 1080-row picture is tested as 3240 rows. The samples per side thus have a say in
// whether Render needs a reference orbit.
bool IsPastDoubles(const render_tool::RenderOptions& options, const fractal::RenderParams& params) {
    return !fractal::deep::DoublesResolve(options.centerX, options.centerY, options.exactHeight, params.aspectRatio,
                                          options.samplesPerSide * options.height);
}

// Renders the picture; with --counts or --samples 1, or past doubles (given
// the reference `orbit`), sample by sample. Returns an error message, empty
// on success.
std::string RenderPicture(const render_tool::RenderOptions& options, const fractal::RenderParams& params,
                          const fractal::deep::ReferenceOrbit* orbit, std::vector<uint32_t>& pixels) {
    // Starts from opaque black. The cast makes the product of width and height a size_t, so it is
    // not computed in 32 bits.
    pixels.assign(static_cast<std::size_t>(options.width) * options.height, 0xFF000000u);
    wsse::PixelView canvas{pixels.data(), options.width, options.height};
    // This short path yields finished pixels and no samples, so it cannot serve a counts file. It
    // also stands only for two samples per side without an orbit; the other cases go through the
    // grid below.
    if (orbit == nullptr && options.samplesPerSide == 2 && options.countsPath.empty()) {
        RenderFrame(params, WorkerThreads(options), canvas);
        return {};
    }
    const render_tool::SampleGrid grid =
        orbit != nullptr ? RenderDeepSamples(options, params, *orbit) : RenderKernelSamples(options, params);
    // The canvas is a view of the caller's vector, so the shaded picture lands there directly. The
    // grid is still needed afterwards for the counts.
    render_tool::ShadeSampleGrid(grid, options.samplesPerSide, params, canvas);
    if (!options.countsPath.empty() && !render_tool::WriteSmoothCounts(grid, options.countsPath)) {
        return "cannot write counts file '" + options.countsPath + "'";
    }
    return {};
}

// Computes the reference orbit of a deep view into `orbit`; 0, or the exit
// code after reporting why there is none.
int ComputeReference(const render_tool::ReferenceTask& task, std::optional<fractal::deep::ReferenceOrbit>& orbit) {
    render_tool::ReferenceResult result;
    try {
        result = render_tool::RunReferenceTask(task, stderr);
    } catch (const std::exception& e) {
        return Fail(std::string("cannot compute the reference orbit: ") + e.what(), kExitFailure);
    }
    switch (result.end) {
    // Reported with the usage code, not the failure code, since the message sends the user to an
    // option.
    case render_tool::ReferenceEnd::TooLarge: return Fail(result.error + " (see --iterations)", kExitUsage);
    case render_tool::ReferenceEnd::Interrupted: return Fail(result.error, kExitInterrupted);
    case render_tool::ReferenceEnd::Computed: break;
    }
    // Reached only for a computed orbit, so on a nonzero return the caller's optional is left as
    // it was.
    orbit = std::move(result.orbit);
    return 0;
}

// Chooses the path before any pixel is computed, because a view past doubles needs its orbit
// first. Files are written only once the picture is complete, the PNG before the raw words, and
// the first failure ends the run: if the PNG cannot be written, the raw file is not attempted.
int Render(const render_tool::RenderOptions& options) {
    const fractal::RenderParams params = render_tool::ToRenderParams(options);
    std::optional<fractal::deep::ReferenceOrbit> orbit;
    if (IsPastDoubles(options, params)) {
        // The centre goes in as text, since a double may not hold all the digits of a view this
        // deep.
        const render_tool::ReferenceTask task{options.centerXText, options.centerYText, options.exactHeight,
                                              params.maxIterations, params.bailoutRadius};
        if (const int exitCode = ComputeReference(task, orbit); exitCode != 0) return exitCode;
    }
    std::vector<uint32_t> pixels;
    // The pixel vector alone can throw std::bad_alloc for a huge picture, which is why the message
    // below names the size.
    try {
        const std::string error = RenderPicture(options, params, orbit ? &*orbit : nullptr, pixels);
        if (!error.empty()) return Fail(error, kExitFailure);
    } catch (const std::exception& e) {
        return Fail("cannot render a " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) + " picture: " + e.what(),
                    kExitFailure);
    }
    const wsse::PixelView image{pixels.data(), options.width, options.height};
    if (!options.pngPath.empty() && !render_tool::WritePng(image, options.pngPath)) {
        return Fail("cannot write PNG file '" + options.pngPath + "'", kExitFailure);
    }
    if (!options.rawPath.empty() && !render_tool::WriteRawPixels(image, options.rawPath)) {
        return Fail("cannot write raw file '" + options.rawPath + "'", kExitFailure);
    }
    return 0;
}

render_tool::FlightSetup FlightSetupFor(const render_tool::RenderOptions& options) {
    const render_tool::FlightOptions& flight = options.flight;
    render_tool::FlightSetup setup;
    setup.route = flight.route;
    // Without a given seed a fresh one is drawn, once. It is kept in the setup so that counting
    // the frames, printing the seed and rendering all use the same number.
    setup.seed = flight.seed ? *flight.seed : static_cast<uint32_t>(std::random_device{}());
    setup.fps = flight.fps;
    setup.width = options.width;
    setup.height = options.height;
    // Taken from a default-constructed FractalSettings, so the value follows that type's default
    // instead of being repeated here.
    setup.zoomSpeed = fractal::FractalSettings{}.zoomSpeed;
    setup.colorStyle = flight.colorStyle;
    setup.hueIndex = flight.hueIndex;
    setup.deepDives = flight.deepDives;
    setup.diveSearch = fractal::deep::SearchDive;
    return setup;
}

// Without a length, the flight is first stepped through unrendered to find where its first route
// ends; the same setup, seed included, must then be rendered for the count to fit. With a length,
// 2.5 s at 60 frames/s gives 150 frames, while 0.001 s rounds to 0 and is raised to 1.
int64_t FlightFrameCount(const render_tool::FlightOptions& flight, const render_tool::FlightSetup& setup) {
    if (flight.seconds <= 0) return render_tool::FramesOfFirstRoute(setup);
    return std::max<int64_t>(1, std::llround(flight.seconds * flight.fps));
}

// The sink for the flight's output, or null after reporting why there is none.
std::unique_ptr<render_tool::FrameSink> OpenFlightSink(const render_tool::RenderOptions& options, int& exitCode) {
    const render_tool::FlightOptions& flight = options.flight;
    if (flight.output == render_tool::FlightOutput::PngFolder) {
        // Held as its own type until Open has succeeded, because FrameSink has no Open. On failure
        // the message must be read before the folder sink is destroyed on return.
        auto folder = std::make_unique<render_tool::PngFolderSink>(flight.outPath);
        if (folder->Open()) return folder;
        exitCode = Fail(folder->Error(), kExitFailure);
        return nullptr;
    }
    const render_tool::VideoSettings video{flight.outPath, options.width, options.height, flight.fps, flight.crf};
    render_tool::VideoOpenError failure = render_tool::VideoOpenError::None;
    std::string error;
    std::unique_ptr<render_tool::FrameSink> sink = render_tool::OpenVideoSink(video, failure, error);
    if (!sink) {
        // A missing encoder gets the usage code, other causes the failure code. exitCode is
        // written only when the returned sink is null, so callers look at it only then.
        exitCode = Fail(error, failure == render_tool::VideoOpenError::EncoderMissing ? kExitUsage : kExitFailure);
    }
    return sink;
}

// Ends a flight's run: the sink completed, or the reason it was not.
int FinishFlight(render_tool::FlightResult result, std::unique_ptr<render_tool::FrameSink> sink,
                 const render_tool::RenderOptions& options) {
    if (result == render_tool::FlightResult::Interrupted) {
        sink.reset();  // clears away the partial output
        return Fail("interrupted; '" + options.flight.outPath + "' was not completed", kExitInterrupted);
    }
    // After a failed write the || skips Finish, so a broken output is not completed. The message
    // is read while the sink still exists; this function owns it, so an unfinished one clears up
    // once the run is over.
    if (result == render_tool::FlightResult::SinkFailed || !sink->Finish()) return Fail(sink->Error(), kExitFailure);
    return 0;
}

// Unlike WorkerThreads, this takes one thread per processor without asking WorkerCountFor. The
// lower bound of 1 covers a processor count reported as 0.
int32_t FlightThreads(const render_tool::RenderOptions& options) {
    return options.threads > 0 ? options.threads
                               : std::max<int32_t>(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
}

render_tool::DeepFlightRun DeepFlightRunFor(const render_tool::RenderOptions& options) {
    const render_tool::DeepFlightOptions& deep = options.deepFlight;
    render_tool::DeepFlightRun run;
    // The target is passed both as text and as numbers; RunDeepFlight hands the text to the
    // reference task, which keeps the digits that a double would drop.
    run.setup.targetRe = deep.targetXText;
    run.setup.targetIm = deep.targetYText;
    run.setup.targetX = deep.targetX;
    run.setup.targetY = deep.targetY;
    run.setup.depth = deep.depth;
    run.setup.finalIterations = deep.iterations ? *deep.iterations : render_tool::DeepFlightIterations(deep.depth);
    // There is no route whose end could set the length here, so a length of 0 gives a single frame
    // instead of a count made by stepping through, as in FlightFrameCount.
    run.setup.frameCount = std::max<int64_t>(1, std::llround(options.flight.seconds * options.flight.fps));
    run.width = options.width;
    run.height = options.height;
    run.threads = FlightThreads(options);
    // Style and hue come from the options shared with a single picture, whereas FlightSetupFor
    // reads those of the flight.
    run.colorStyle = options.colorStyle;
    run.hueIndex = options.hueIndex;
    run.colorPhase = static_cast<float>(options.colorPhase);
    // Frame lines go to stdout and the progress line to stderr, so redirecting one leaves the
    // other alone.
    run.viewLog = options.flight.verbose ? stdout : nullptr;
    return run;
}

int RunDeepFlight(const render_tool::RenderOptions& options) {
    const render_tool::DeepFlightRun run = DeepFlightRunFor(options);
    // Before the orbit, which Ctrl+C stops too.
    wsse::CatchStopSignals();
    std::optional<fractal::deep::ReferenceOrbit> orbit;
    if (render_tool::DeepFlightNeedsOrbit(run)) {
        // One orbit serves the whole flight. The depth stands where Render passes the view's
        // height, and the bailout radius is the default of RenderParams, as no single view
        // supplies one.
        const render_tool::ReferenceTask task{run.setup.targetRe, run.setup.targetIm, run.setup.depth,
                                              run.setup.finalIterations, fractal::RenderParams{}.bailoutRadius};
        if (const int exitCode = ComputeReference(task, orbit); exitCode != 0) return exitCode;
    }
    int exitCode = 0;
    // Opened only after the orbit is there, so a failed or interrupted orbit leaves no output
    // behind.
    std::unique_ptr<render_tool::FrameSink> sink = OpenFlightSink(options, exitCode);
    if (!sink) return exitCode;
    std::printf("frames=%lld fps=%d size=%dx%d threads=%d iterations=%d\n",
                static_cast<long long>(run.setup.frameCount), options.flight.fps, run.width, run.height, run.threads,
                run.setup.finalIterations);
    // Flushed because stdout may be buffered when it goes to a file or pipe, and the line should
    // be out before the long render begins.
    std::fflush(stdout);
    render_tool::FrameProgress progress(run.setup.frameCount, stderr, isatty(fileno(stderr)) != 0,
                                        render_tool::FrameProgress::Clock::now());
    render_tool::FlightResult result = render_tool::FlightResult::Done;
    try {
        result = render_tool::RenderDeepFlight(run, orbit ? &*orbit : nullptr, *sink, progress);
    } catch (const std::exception& e) {
        // Leaving here destroys the sink without Finish, which by the rule of FrameSink removes
        // its partial work.
        return Fail(std::string("cannot render the flight: ") + e.what(), kExitFailure);
    }
    return FinishFlight(result, std::move(sink), options);
}

int RunFlight(const render_tool::RenderOptions& options) {
    render_tool::FlightRun run;
    run.setup = FlightSetupFor(options);
    run.frameCount = FlightFrameCount(options.flight, run.setup);
    run.threads = FlightThreads(options);
    run.viewLog = options.flight.verbose ? stdout : nullptr;

    int exitCode = 0;
    // Comes before the sink is opened, so that a stop during the render can end in FinishFlight
    // and not cut the process off with partial output lying about.
    wsse::CatchStopSignals();
    std::unique_ptr<render_tool::FrameSink> sink = OpenFlightSink(options, exitCode);
    if (!sink) return exitCode;
    // The seed before any frame: with it the same flight can be rendered again.
    std::printf("seed=%u frames=%lld fps=%d size=%dx%d threads=%d\n", run.setup.seed,
                static_cast<long long>(run.frameCount), run.setup.fps, run.setup.width, run.setup.height,
                run.threads);
    std::fflush(stdout);
    render_tool::FrameProgress progress(run.frameCount, stderr, isatty(fileno(stderr)) != 0,
                                        render_tool::FrameProgress::Clock::now());
    render_tool::FlightResult result = render_tool::FlightResult::Done;
    try {
        result = render_tool::RenderFlight(run, *sink, progress);
    } catch (const std::exception& e) {
        return Fail(std::string("cannot render the flight: ") + e.what(), kExitFailure);
    }
    return FinishFlight(result, std::move(sink), options);
}

}  // namespace

// PrepareProcess runs before the arguments are read, and asking for help ends the run with success
// before a parse error is looked at. The value returned by the chosen run is the exit code of the
// process.
int main(int argc, char** argv) {
    render_tool::PrepareProcess();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const render_tool::ParseResult parsed = render_tool::ParseRenderOptions(args);
    if (parsed.help) {
        std::fputs(render_tool::UsageText().c_str(), stdout);
        return 0;
    }
    if (!parsed.options) return Fail(parsed.error + " (see --help)", kExitUsage);
    // A route number above 0 is tested first and so wins over a deep flight; with neither, a
    // single picture is rendered.
    if (parsed.options->flight.route > 0) return RunFlight(*parsed.options);
    if (parsed.options->deepFlight.active) return RunDeepFlight(*parsed.options);
    return Render(*parsed.options);
}
