// orbelle-render: renders one view through the screen saver's own row and
// worker-pool code and writes it as a PNG picture and/or raw pixel words.
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "fractal/pixel_view.h"
#include "fractal/render_strategy.h"
#include "tools/render/png_output.h"
#include "tools/render/progress_meter.h"
#include "tools/render/raw_output.h"
#include "tools/render/render_options.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "orbelle-render: %s\n", message.c_str());
    return code;
}

int32_t WorkerThreads(const render_tool::RenderOptions& options) {
    if (options.threads > 0) return options.threads;
    const unsigned processors = std::thread::hardware_concurrency();
    return fractal::WorkerCountFor(static_cast<int32_t>(processors));
}

// Renders the frame into `canvas` exactly as the screen saver renders one.
void RenderFrame(const fractal::RenderParams& params, int32_t threads, fractal::PixelView& canvas) {
    fractal::CPURenderStrategy strategy;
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

int Render(const render_tool::RenderOptions& options) {
    const fractal::RenderParams params = render_tool::ToRenderParams(options);
    std::vector<uint32_t> pixels;
    try {
        pixels.assign(static_cast<std::size_t>(options.width) * options.height, 0xFF000000u);
        fractal::PixelView canvas{pixels.data(), options.width, options.height};
        RenderFrame(params, WorkerThreads(options), canvas);
    } catch (const std::exception& e) {
        return Fail("cannot render a " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) + " picture: " + e.what(),
                    kExitFailure);
    }
    const fractal::PixelView image{pixels.data(), options.width, options.height};
    if (!options.pngPath.empty() && !render_tool::WritePng(image, options.pngPath)) {
        return Fail("cannot write PNG file '" + options.pngPath + "'", kExitFailure);
    }
    if (!options.rawPath.empty() && !render_tool::WriteRawPixels(image, options.rawPath)) {
        return Fail("cannot write raw file '" + options.rawPath + "'", kExitFailure);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const render_tool::ParseResult parsed = render_tool::ParseRenderOptions(args);
    if (parsed.help) {
        std::fputs(render_tool::UsageText().c_str(), stdout);
        return 0;
    }
    if (!parsed.options) return Fail(parsed.error + " (see --help)", kExitUsage);
    return Render(*parsed.options);
}
