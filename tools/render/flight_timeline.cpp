#include "tools/render/flight_timeline.h"

#include <chrono>
#include <thread>

#include "engine/run/stop_signal.h"

namespace render_tool {
namespace {

constexpr double kSaverFrameSeconds = 1.0 / 30;

}  // namespace

FlightTimeline::FlightTimeline(const FlightSetup& setup)
    : setup_(setup), random_(setup.seed), navigator_(random_), dives_(setup.diveSearch) {
    navigator_.forcedRoute = setup.route;
    navigator_.deepDives = setup.deepDives;
    // The navigator's style mode is the setting's: 0 cycles, 1..5 fixes style value - 1.
    navigator_.Reset(setup.zoomSpeed, setup.colorStyle ? *setup.colorStyle + 1 : 0);
    // The zoom speed follows the time per rendered frame. The screen saver
    // renders at most 30 frames a second; at that pace it flies its fastest
    // smooth flight, and a video shows that flight whatever its frame rate.
    navigator_.frameSeconds = kSaverFrameSeconds;
    frame_.view.aspectRatio = static_cast<float>(setup.width) / static_cast<float>(setup.height);
    navigator_.Advance(0, frame_.view);
    ApplyOverrides();
}

void FlightTimeline::Step() {
    const double dt = 1.0 / setup_.fps;
    // As the content's Update: fading in, every Draw composes anew.
    frame_.forgetFullLevelPicture =
        frame_.view.brightness < 1 && navigator_.state != fractal::FlightState::FadeOut;
    navigator_.Advance(dt, frame_.view);
    AwaitDiveSearch();
    frame_.elapsedSeconds = dt;
    ApplyOverrides();
}

// The screen saver searches while its route flies on; a video waits for the
// answer where the question was asked, so the same seed gives the same frames
// however fast the machine is.
void FlightTimeline::AwaitDiveSearch() {
    dives_.Steer(navigator_);
    while (navigator_.diveStage == fractal::DiveStage::Searching) {
        if (wsse::StopRequested()) {
            stopped_ = true;
            navigator_.DeclineDive();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        dives_.Steer(navigator_);
    }
}

// A fixed hue replaces the route's in the view and in the navigator alike.
void FlightTimeline::ApplyOverrides() {
    if (setup_.hueIndex) {
        navigator_.hueIndex = *setup_.hueIndex;
        frame_.view.hueIndex = *setup_.hueIndex;
    }
    frame_.routesStarted = navigator_.routesStarted;
    frame_.fadingOut = navigator_.state == fractal::FlightState::FadeOut;
}

int64_t FramesOfFirstRoute(const FlightSetup& setup) {
    FlightTimeline timeline(setup);
    int64_t frames = 0;
    while (!timeline.FirstRouteEnded()) {
        ++frames;
        timeline.Step();
    }
    return frames;
}

}  // namespace render_tool
