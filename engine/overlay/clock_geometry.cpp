/*
 * Computes where a bouncing seven-segment clock and its parts go, without drawing them.
 * ComputeClockMetrics derives the sizes from the render height; bitmap size, face layout, digit
 * hexagons and colon dots all follow from those metrics, so one set must serve them all.
 * LaunchClock makes the starting motion, which MoveClock then advances step by step for the same
 * canvas and bitmap sizes.
 */
#include "engine/overlay/clock_geometry.h"

#include <algorithm>

namespace wsse {

namespace {

// Factors are applied in single precision and truncated, so sizes match
// whatever platform draws them.
int32_t Scale(int32_t value, float factor) { return static_cast<int32_t>(static_cast<float>(value) * factor); }

constexpr double kClockSpeedPerHeight = 0.0212132034354;  // 0.03 / sqrt(2) per axis
constexpr int32_t kClockMargin = 16;

// The points run round the outline from the left tip. half reaches from the centre to a tip, and
// the slopes are 45 degrees because each goes t along and t across.
SegmentHexagon HorizontalSegment(int32_t sx, int32_t sy, int32_t half, int32_t t) {
    return {{{sx - half, sy}, {sx - half + t, sy - t}, {sx + half - t, sy - t},
             {sx + half, sy}, {sx + half - t, sy + t}, {sx - half + t, sy + t}}};
}

SegmentHexagon VerticalSegment(int32_t sx, int32_t sy, int32_t half, int32_t t) {
    return {{{sx, sy - half}, {sx + t, sy - half + t}, {sx + t, sy + half - t},
             {sx, sy + half}, {sx - t, sy + half - t}, {sx - t, sy - half + t}}};
}

// Reflects a position that has passed an edge and reverses its velocity: with range 100, 103
// becomes 97. Each edge is handled once, which relies on MoveClock keeping steps short against the
// range.
void Bounce(double& position, double& velocity, int32_t range) {
    if (range <= 0) return;
    if (!(position >= 0)) {
        position = -position;
        velocity = -velocity;
    }
    if (position > range) {
        velocity = -velocity;
        position = 2.0 * range - position;
    }
}

}  // namespace

ClockMetrics ComputeClockMetrics(int32_t renderHeight) {
    ClockMetrics m;
    m.digitHeight = std::max(36, renderHeight / 3);
    m.digitWidth = Scale(m.digitHeight, 0.6f);
    m.thickness = std::max(2, Scale(m.digitHeight, 0.12f));
    // The lower limits keep thin parts from truncating to 0: at render height 1080 the thickness
    // is 43, and 0.02 of it is only 0.86.
    m.segmentGap = std::max(1, Scale(m.thickness, 0.02f));
    m.digitSpacing = std::max(2, Scale(m.digitWidth, 0.12f));
    m.colonWidth = std::max(2, Scale(m.digitWidth, 0.35f));
    return m;
}

int32_t ClockBitmapWidth(const ClockMetrics& m) {
    // The four spacings follow the first two digits, the colon and the third digit. At render
    // height 1080 the sum is 864 + 100 + 75 + 16 = 1055.
    return 4 * m.digitWidth + 4 * m.digitSpacing + m.colonWidth + kClockMargin;
}

int32_t ClockBitmapHeight(const ClockMetrics& m) { return m.digitHeight + kClockMargin; }

bool ClockColonLit(int32_t millisecond) { return millisecond < 500; }

int32_t ClockTimeKey(int32_t hour, int32_t minute, int32_t millisecond) {
    // Doubling leaves the lowest bit for the colon: 00:07 gives 15 in the first half of a second
    // and 14 in the second half.
    return 2 * (60 * hour + minute) + (ClockColonLit(millisecond) ? 1 : 0);
}

std::array<int32_t, 4> ClockDigits(int32_t hour, int32_t minute) {
    return {hour / 10 % 10, hour % 10, minute / 10 % 10, minute % 10};
}

int DigitSegments(const ClockMetrics& m, int32_t x, int32_t y, uint8_t mask, std::array<SegmentHexagon, 7>& out) {
    const int32_t t = m.thickness / 2;
    const int32_t l = m.thickness / 6;
    const int32_t h = m.digitHeight / 2;
    const int32_t cx = x + m.digitWidth / 2;
    // The tips stop l + segmentGap short of the vertical segments' centre lines, which keeps the
    // corners apart.
    const int32_t horizontalHalf = m.digitWidth / 2 - l - t - m.segmentGap;
    // The upper verticals end l above the middle line at y + h and the lower ones start l below
    // it, leaving room for the middle segment's tips.
    const int32_t upperCentre = (h + 2 * y - 2 * l + m.thickness) / 2;
    const int32_t upperHalf = (h - m.thickness) / 2;
    const int32_t lowerTop = y + h + l;
    const int32_t lowerBottom = y + m.digitHeight + l - m.thickness;
    const int32_t lowerCentre = (lowerTop + lowerBottom) / 2;
    const int32_t lowerHalf = (lowerBottom - lowerTop) / 2;
    const int32_t right = x + m.digitWidth - t;
    const int32_t left = x + t;

    const SegmentHexagon segments[7] = {
        HorizontalSegment(cx, y + l + t, horizontalHalf, t),                 // 0 top
        VerticalSegment(right, upperCentre, upperHalf, t),                   // 1 upper right
        VerticalSegment(right, lowerCentre, lowerHalf, t),                   // 2 lower right
        HorizontalSegment(cx, y + m.digitHeight - l - t, horizontalHalf, t),  // 3 bottom
        VerticalSegment(left, lowerCentre, lowerHalf, t),                    // 4 lower left
        VerticalSegment(left, upperCentre, upperHalf, t),                    // 5 upper left
        HorizontalSegment(cx, y + h, horizontalHalf, t),                     // 6 middle
    };
    int count = 0;
    for (int bit = 0; bit < 7; ++bit) {
        // Lit segments are packed at the front: digit 1 has mask 6, so two entries are filled and
        // the rest of out keeps its old contents.
        if (mask & (1u << bit)) out[count++] = segments[bit];
    }
    return count;
}

ClockFaceLayout LayOutClockFace(const ClockMetrics& m) {
    ClockFaceLayout layout;
    const int32_t step = m.digitWidth + m.digitSpacing;
    // This comes to half of kClockMargin. At render height 1080 the digits start at 8, 249, 590
    // and 831, and the last ends 8 pixels before the right edge.
    const int32_t x0 = (ClockBitmapWidth(m) - 4 * step - m.colonWidth) / 2;
    const int32_t x1 = x0 + step;
    const int32_t colonLeft = x1 + step;
    const int32_t x2 = colonLeft + m.colonWidth + m.digitSpacing;
    layout.digitX = {x0, x1, x2, x2 + step};
    layout.top = (ClockBitmapHeight(m) - m.digitHeight) / 2;
    layout.colonCentreX = colonLeft + m.colonWidth / 2;
    return layout;
}

std::array<ClockRect, 2> ColonDots(const ClockMetrics& m, const ClockFaceLayout& layout) {
    const int32_t r = m.thickness / 2;
    const int32_t cx = layout.colonCentreX;
    const int32_t upper = layout.top + m.digitHeight / 3;
    const int32_t lower = layout.top + (2 * m.digitHeight) / 3;
    return {{{cx - r, upper - r, cx + r, upper + r}, {cx - r, lower - r, cx + r, lower + r}}};
}

ClockMotion LaunchClock(int32_t renderWidth, int32_t renderHeight, int32_t bitmapWidth, int32_t bitmapHeight,
                        uint64_t launchBits) {
    ClockMotion motion;
    motion.x = (renderWidth - bitmapWidth) * 0.5;
    motion.y = (renderHeight - bitmapHeight) * 0.5;
    // Both axes take their speed from the height, so the path is at 45 degrees for any canvas
    // shape; at height 1080 it is about 22.9 pixels per second per axis.
    const double speed = renderHeight * kClockSpeedPerHeight;
    motion.vx = (launchBits & 1) ? speed : -speed;
    motion.vy = (launchBits & 2) ? speed : -speed;
    return motion;
}

void MoveClock(ClockMotion& motion, double dt, int32_t renderWidth, int32_t renderHeight, int32_t bitmapWidth,
               int32_t bitmapHeight) {
    // After a stall the clock moves on by at most a tenth of a second's travel, about 2.3 pixels
    // per axis at height 1080, instead of jumping.
    dt = std::min(dt, kClockMaxStep);
    motion.x += motion.vx * dt;
    motion.y += motion.vy * dt;
    Bounce(motion.x, motion.vx, renderWidth - bitmapWidth);
    Bounce(motion.y, motion.vy, renderHeight - bitmapHeight);
}

}  // namespace wsse
