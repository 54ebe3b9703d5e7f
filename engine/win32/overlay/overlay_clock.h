#pragma once
#include <windows.h>

#include <cstdint>

#include "engine/overlay/clock_geometry.h"
#include "engine/win32/graphics/dib_surface.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/system/performance_clock.h"

namespace wsse {

// The faint seven-segment clock that glides over the picture and bounces off
// the canvas edges. The face is drawn into a private bitmap only when the
// minute or the colon changes; every other paint is one alpha blend.
class Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Sizes the face for the render height, centres it and launches it in a
    // direction of its own. Called again when a hidden clock is turned on.
    void SetupClock(int renderWidth, int renderHeight);
    // Moves the clock and blends it onto the canvas; nothing before a successful set-up.
    void DrawClock(HDC canvasDc, int renderWidth, int renderHeight);

private:
    void DrawClockFace(int hour, int minute, bool colonOn) const;
    void DrawDigit(int x, int y, uint8_t segments) const;
    void DrawColonDots() const;

    DibSurface surface_;
    // White brush and pen stay selected into the surface's DC for the lit segments;
    // declared after the surface so they are put back before its DC goes.
    SelectScope whiteBrush_;
    SelectScope whitePen_;
    ClockMetrics metrics_;
    int32_t lastKey_ = -1;
    ClockMotion motion_;
    PerformanceClock counter_;
    int64_t lastTime_ = 0;
};

}  // namespace wsse
