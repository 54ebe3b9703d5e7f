#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "fractal/deep/dive_plan.h"
#include "fractal/dive/dive_director.h"
#include "fractal/frame/render_params.h"
#include "fractal/flight/zoom_navigator.h"

namespace render_tool {

// What decides a flight: the same seed and setup give the same frames.
struct FlightSetup {
    int32_t route = 1;                    // flown as /route:N flies it
    uint32_t seed = 0;
    int32_t fps = 60;
    int32_t width = 1920;
    int32_t height = 1080;
    int32_t zoomSpeed = 8;                // the screen saver's default setting
    std::optional<int32_t> colorStyle;    // replaces the route's style
    std::optional<uint32_t> hueIndex;     // replaces the route's hue
    bool deepDives = false;               // the route may end in a deep dive
    fractal::deep::DiveSearch diveSearch; // how a dive's minibrot is found; empty: no dives
};

// One frame of a flight, with what the full-screen content tells its composer
// in the Update before that frame's Draw.
struct FlightFrame {
    fractal::RenderParams view;
    int32_t routesStarted = 0;
    double elapsedSeconds = 0.0;        // since the previous frame; 0 for the first
    bool forgetFullLevelPicture = false;
    bool fadingOut = false;
};

// The screen saver's flight stepped at a fixed frame rate instead of the
// clock: the zoom navigator on a generator seeded with the setup's seed,
// started and advanced as the full-screen content does it.
class FlightTimeline {
public:
    explicit FlightTimeline(const FlightSetup& setup);
    FlightTimeline(const FlightTimeline&) = delete;
    FlightTimeline& operator=(const FlightTimeline&) = delete;

    const FlightFrame& Current() const { return frame_; }
    // Moves on by one frame.
    void Step();
    // True once the first route has faded out and the next one begun.
    bool FirstRouteEnded() const { return frame_.routesStarted > 1; }
    // Readies a frame of `params` for rendering: a dive's view past doubles
    // gets its rows (valid until the next call).
    void PrepareFrame(fractal::RenderParams& params) { dives_.PrepareFrame(params, setup_.width, setup_.height); }
    // The view's centre with every digit (a dive's nucleus plus its offset).
    std::string CentreText(const fractal::RenderParams& view) const { return dives_.CentreText(view); }
    // False when the stop signal came while a dive's search was awaited.
    bool Stopped() const { return stopped_; }

private:
    void ApplyOverrides();
    void AwaitDiveSearch();

    FlightSetup setup_;
    std::mt19937 random_;
    fractal::ZoomNavigator navigator_;
    FlightFrame frame_;
    fractal::DiveDirector dives_;
    bool stopped_ = false;
};

// Frames from the flight's start until its first route has faded out.
int64_t FramesOfFirstRoute(const FlightSetup& setup);

}  // namespace render_tool
