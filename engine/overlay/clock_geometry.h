#pragma once
#include <array>
#include <cstdint>

namespace wsse {

// Sizes of the seven-segment clock, in pixels, from the render height.
struct ClockMetrics {
    int32_t digitHeight = 0;
    int32_t digitWidth = 0;
    int32_t thickness = 0;     // of a segment
    int32_t segmentGap = 0;    // extra gap at both ends of a horizontal segment
    int32_t digitSpacing = 0;  // after each digit and on both sides of the colon
    int32_t colonWidth = 0;
    int32_t dimGrey = 40;      // grey level of the unlit segments
};

ClockMetrics ComputeClockMetrics(int32_t renderHeight);
int32_t ClockBitmapWidth(const ClockMetrics& m);
int32_t ClockBitmapHeight(const ClockMetrics& m);

// The digits drawn change only with this key: minutes of the day and the colon state.
bool ClockColonLit(int32_t millisecond);
int32_t ClockTimeKey(int32_t hour, int32_t minute, int32_t millisecond);

// The four digits shown for a time of day, in 24-hour form with leading zeros: 00:07 is {0, 0, 0, 7}.
std::array<int32_t, 4> ClockDigits(int32_t hour, int32_t minute);

// Segments lit per digit: bit 0 top, 1 upper right, 2 lower right, 3 bottom,
// 4 lower left, 5 upper left, 6 middle.
constexpr std::array<uint8_t, 10> kSegmentMask = {63, 6, 91, 79, 102, 109, 125, 7, 127, 111};
constexpr uint8_t kAllSegments = 127;

struct ClockPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ClockPoint&) const = default;
};
using SegmentHexagon = std::array<ClockPoint, 6>;

// The hexagons of the lit segments of one digit at (x, y); returns how many of
// the seven entries are used. mask is a kSegmentMask entry (or kAllSegments).
int DigitSegments(const ClockMetrics& m, int32_t x, int32_t y, uint8_t mask, std::array<SegmentHexagon, 7>& out);

// Where the face's parts sit inside the clock bitmap.
struct ClockFaceLayout {
    std::array<int32_t, 4> digitX{};  // hours tens, hours units, minutes tens, minutes units
    int32_t top = 0;
    int32_t colonCentreX = 0;
};
ClockFaceLayout LayOutClockFace(const ClockMetrics& m);

// The colon's two dots as rectangles (left, top, right, bottom) their circles are inscribed in.
struct ClockRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
std::array<ClockRect, 2> ColonDots(const ClockMetrics& m, const ClockFaceLayout& layout);

// The clock's glide: position of its top-left corner and velocity, in pixels and pixels per second.
struct ClockMotion {
    double x = 0, y = 0;
    double vx = 0, vy = 0;
};

// Centred on the canvas, moving diagonally at about 3 % of the render height per
// second; the direction on each axis comes from bits 0 and 1 of launchBits.
ClockMotion LaunchClock(int32_t renderWidth, int32_t renderHeight, int32_t bitmapWidth, int32_t bitmapHeight,
                        uint64_t launchBits);

// Moves by dt (at most 0.1 s) and bounces off the canvas edges, on each axis
// only where the canvas is larger than the clock.
constexpr double kClockMaxStep = 0.1;
void MoveClock(ClockMotion& motion, double dt, int32_t renderWidth, int32_t renderHeight, int32_t bitmapWidth,
               int32_t bitmapHeight);

}  // namespace wsse
