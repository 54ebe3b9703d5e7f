#pragma once
#include <cstdint>
#include <cstdio>

#include "fractal/deep/reference_orbit.h"
#include "tools/render/deep_flight_path.h"
#include "tools/render/flight_render.h"
#include "tools/render/frame_progress.h"
#include "tools/render/frame_sink.h"

namespace render_tool {

struct DeepFlightRun {
    DeepFlightSetup setup;
    int32_t width = 1920, height = 1080;
    int32_t threads = 1;
    int32_t colorStyle = 0;
    uint32_t hueIndex = 0;
    float colorPhase = 0.0f;
    std::FILE* viewLog = nullptr;  // one line per frame with its view; null: none
};

// Renders the zoom frame by frame into the sink, each frame in full with 2x2
// samples: through the screen saver's kernel while doubles resolve the view,
// then by perturbation against `orbit`, the reference orbit of the target
// computed once for the last frame's depth (null if no frame needs it).
FlightResult RenderDeepFlight(const DeepFlightRun& run, const fractal::deep::ReferenceOrbit* orbit, FrameSink& sink,
                              FrameProgress& progress);

// True if some frame of the flight is past doubles and needs the orbit.
bool DeepFlightNeedsOrbit(const DeepFlightRun& run);

}  // namespace render_tool
