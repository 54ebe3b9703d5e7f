#pragma once
#include <string>

#include "engine/pixels/pixel_view.h"

namespace render_tool {

// Where the frames of a flight go, in order. Until Finish succeeds nothing
// stands under the final name that could pass for a finished output: a sink
// destroyed without Finish (an error, an interruption) removes its partial work.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // False, with Error() saying why, if the frame could not be written.
    virtual bool Write(const wsse::PixelView& frame) = 0;
    // Completes the output under its final name.
    virtual bool Finish() = 0;
    virtual std::string Error() const = 0;
};

}  // namespace render_tool
