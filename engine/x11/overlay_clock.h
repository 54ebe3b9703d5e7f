#pragma once
#include <cairo/cairo.h>

#include <cstdint>

#include "engine/overlay/clock_geometry.h"
#include "engine/x11/coverage_surface.h"

namespace wsse {

// The seven-segment clock of the module, drawn with cairo by the Windows
// clock's geometry (engine/overlay/clock_geometry.h): the same digits, colon, glide,
// bounce and opacity.
class Clock {
public:
    // Sizes the clock for the render size and launches it from the centre; now is the loop's time.
    void Setup(int32_t renderWidth, int32_t renderHeight, double now);
    void Draw(cairo_t* canvas, int32_t renderWidth, int32_t renderHeight, double now);

private:
    void DrawFace(int32_t hour, int32_t minute, bool colonOn);
    void FillDigit(int32_t x, int32_t y, uint8_t segments) const;
    void FillColonDots() const;

    CoverageSurface surface_;
    ClockMetrics metrics_;
    ClockMotion motion_;
    int32_t lastKey_ = -1;
    double lastTime_ = 0;
};

}  // namespace wsse
