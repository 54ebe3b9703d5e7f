#pragma once
#include <cstdint>
#include <optional>
#include <random>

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

private:
    void ApplyOverrides();

    FlightSetup setup_;
    std::mt19937 random_;
    fractal::ZoomNavigator navigator_;
    FlightFrame frame_;
};

// Frames from the flight's start until its first route has faded out.
int64_t FramesOfFirstRoute(const FlightSetup& setup);

}  // namespace render_tool
