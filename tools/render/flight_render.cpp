#include "tools/render/flight_render.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/run/stop_signal.h"
#include "fractal/compose/pixel_composer.h"
#include "fractal/render/render_strategy.h"
#include "fractal/flight/view_log.h"

namespace render_tool {
namespace {

// One frame's pixels.
struct Picture {
    Picture(int32_t width, int32_t height)
        : pixels(static_cast<size_t>(width) * height, 0xFF000000u), view{pixels.data(), width, height} {}
    std::vector<uint32_t> pixels;
    wsse::PixelView view;
};

// Fading out, the composer dims the last picture it composed at full
// brightness, so those frames need no rendering.
bool NeedsRender(const FlightFrame& frame) { return !(frame.fadingOut && frame.view.brightness < 1); }

// Renders the flight's frames on the worker pool, one ahead of the composer.
class FrameRenderer {
public:
    FrameRenderer(int32_t width, int32_t height, int32_t threads) : canvas_(width, height) {
        strategy_.StartThreads(width, height, threads);
    }

    // Begins the frame's render if it needs one.
    void Start(FlightTimeline& timeline) {
        const FlightFrame& frame = timeline.Current();
        if (!NeedsRender(frame)) return;
        // The frame is rendered at full brightness; the composer applies the fade.
        rendering_ = frame.view;
        rendering_.brightness = 1.0f;
        timeline.PrepareFrame(rendering_);
        strategy_.StartFrame(rendering_, canvas_.view);
        inFlight_ = true;
    }

    // Waits for the frame in flight, if any, and moves it to the canvas.
    // False if interrupted meanwhile.
    bool Collect() {
        if (!inFlight_) return true;
        while (!strategy_.IsFrameReady()) {
            if (wsse::StopRequested()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        strategy_.FinishFrame(rendering_, canvas_.view);
        shownView_ = rendering_;
        inFlight_ = false;
        return true;
    }

    const wsse::PixelView& Canvas() const { return canvas_.view; }
    const fractal::RenderParams& ShownView() const { return shownView_; }

private:
    Picture canvas_;
    fractal::CPURenderStrategy strategy_;  // declared after the canvas: its workers stop first
    fractal::RenderParams rendering_;      // unchanged while its frame renders
    fractal::RenderParams shownView_;
    bool inFlight_ = false;
};

}  // namespace

void LogFrame(std::FILE* log, int64_t index, const FlightFrame& frame, float ripplePhase, const std::string& centre) {
    fractal::WriteViewLine(log, index, frame.view, ripplePhase, centre);
}

FlightResult RenderFlight(const FlightRun& run, FrameSink& sink, FrameProgress& progress) {
    const FlightSetup& setup = run.setup;
    FlightTimeline timeline(setup);
    FrameRenderer renderer(setup.width, setup.height, run.threads);
    fractal::PixelComposer composer;
    Picture picture(setup.width, setup.height);

    renderer.Start(timeline);
    for (int64_t index = 0; index < run.frameCount; ++index) {
        if (!renderer.Collect()) return FlightResult::Interrupted;
        const FlightFrame frame = timeline.Current();
        if (index + 1 < run.frameCount) {
            timeline.Step();
            if (timeline.Stopped()) return FlightResult::Interrupted;
            renderer.Start(timeline);
        }
        // What the content's Update and Draw do for this frame.
        if (frame.forgetFullLevelPicture) composer.ForgetFullLevelPicture();
        composer.AdvanceRipple(setup.zoomSpeed, frame.elapsedSeconds);
        composer.Draw(picture.view, renderer.Canvas(), renderer.ShownView(), frame.view, frame.routesStarted);

        if (run.viewLog != nullptr) {
            LogFrame(run.viewLog, index, frame, composer.RipplePhase(), timeline.CentreText(frame.view));
        }
        if (!sink.Write(picture.view)) return FlightResult::SinkFailed;
        if (wsse::StopRequested()) return FlightResult::Interrupted;
        progress.Update(index + 1, FrameProgress::Clock::now());
    }
    progress.Finish(FrameProgress::Clock::now());
    return FlightResult::Done;
}

}  // namespace render_tool
