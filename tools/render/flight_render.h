#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/render/flight_timeline.h"
#include "tools/render/frame_progress.h"
#include "tools/render/frame_sink.h"

namespace render_tool {

struct FlightRun {
    FlightSetup setup;
    int64_t frameCount = 0;
    int32_t threads = 1;
    std::FILE* viewLog = nullptr;  // one line per frame with its view; null: none
};

enum class FlightResult { Done, SinkFailed, Interrupted };

// Renders the flight frame by frame into the sink: every frame in full on the
// worker pool, composed over the animated background with the fades, as the
// screen saver's Draw composes a frame that has just completed. While one
// frame is composed and written, the workers already render the next.
FlightResult RenderFlight(const FlightRun& run, FrameSink& sink, FrameProgress& progress);

// The line that --verbose prints for a frame, with its centre as text (every digit of a dive's).
void LogFrame(std::FILE* log, int64_t index, const FlightFrame& frame, float ripplePhase, const std::string& centre);

}  // namespace render_tool
