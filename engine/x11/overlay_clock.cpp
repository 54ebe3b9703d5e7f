/*
 * Keeps the clock's face in a bitmap of its own and blends that onto the canvas at a moving
 * position. Setup comes first, as it sizes the bitmap and starts the motion; Draw then renders the
 * face only when the time key changes, but moves it between those changes too. Wall time picks the
 * digits, while the caller's now drives the movement.
 */
#include "engine/x11/overlay_clock.h"

#include <cmath>
#include <ctime>

#include "engine/overlay/coverage_alpha.h"

namespace wsse {

namespace {

constexpr int32_t kClockOpacity = 38;  // lit segments at about 15 %, unlit ones at 6 of 255

struct LocalTime {
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t millisecond = 0;
};

LocalTime Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_hour, local.tm_min, static_cast<int32_t>(now.tv_nsec / 1000000)};
}

}  // namespace

void Clock::Setup(int32_t renderWidth, int32_t renderHeight, double now) {
    metrics_ = ComputeClockMetrics(renderHeight);
    // A key kept from before would let Draw skip rendering the face into the newly created bitmap.
    lastKey_ = -1;
    if (!surface_.Create(ClockBitmapWidth(metrics_), ClockBitmapHeight(metrics_))) return;
    lastTime_ = now;
    timespec launch{};
    clock_gettime(CLOCK_MONOTONIC, &launch);
    motion_ = LaunchClock(renderWidth, renderHeight, surface_.Width(), surface_.Height(),
                          static_cast<uint64_t>(launch.tv_nsec));
}

void Clock::Draw(cairo_t* canvas, int32_t renderWidth, int32_t renderHeight, double now) {
    if (!surface_.Valid()) return;
    const LocalTime time = Now();
    const int32_t key = ClockTimeKey(time.hour, time.minute, time.millisecond);
    if (key != lastKey_) {
        lastKey_ = key;
        // Drawing only adds to the bitmap, so without this the previous digits would stay lit
        // under the new ones.
        surface_.ClearRows(surface_.Height());
        DrawFace(time.hour, time.minute, ClockColonLit(time.millisecond));
        CoverageToTranslucent(surface_.Pixels(), int64_t{surface_.Width()} * surface_.Height(), kClockOpacity);
        surface_.Changed();
    }
    // The step is the time since the last Draw, so 10.00 s followed by 10.04 s moves the clock by
    // 0.04 s, whatever the frame rate.
    MoveClock(motion_, now - lastTime_, renderWidth, renderHeight, surface_.Width(), surface_.Height());
    lastTime_ = now;
    // The cast drops the fraction (12.9 is drawn at 12), but motion_ keeps it, so slow movement
    // still adds up.
    surface_.BlendRows(canvas, static_cast<int32_t>(motion_.x), static_cast<int32_t>(motion_.y), surface_.Height());
}

void Clock::DrawFace(int32_t hour, int32_t minute, bool colonOn) {
    const ClockFaceLayout face = LayOutClockFace(metrics_);
    cairo_t* context = surface_.Context();
    // Unlit segments: an 8 everywhere and both dots in dim grey, under the lit ones.
    const double dim = metrics_.dimGrey / 255.0;
    cairo_set_source_rgb(context, dim, dim, dim);
    for (int32_t x : face.digitX) FillDigit(x, face.top, kAllSegments);
    FillColonDots();

    cairo_set_source_rgb(context, 1, 1, 1);
    const std::array<int32_t, 4> digits = ClockDigits(hour, minute);
    for (int i = 0; i < 4; ++i) FillDigit(face.digitX[i], face.top, kSegmentMask[digits[i]]);
    // With the colon off, the dim dots drawn above stay visible.
    if (colonOn) FillColonDots();
}

// Filled and outlined with a one-pixel line, as GDI's Polygon with a pen of width 1.
void Clock::FillDigit(int32_t x, int32_t y, uint8_t segments) const {
    std::array<SegmentHexagon, 7> hexagons{};
    const int count = DigitSegments(metrics_, x, y, segments, hexagons);
    cairo_t* context = surface_.Context();
    cairo_set_line_width(context, 1);
    for (int i = 0; i < count; ++i) {
        cairo_move_to(context, hexagons[i][0].x, hexagons[i][0].y);
        for (int p = 1; p < 6; ++p) cairo_line_to(context, hexagons[i][p].x, hexagons[i][p].y);
        cairo_close_path(context);
        // The fill must preserve the path for the stroke, which then clears it before the next
        // hexagon.
        cairo_fill_preserve(context);
        cairo_stroke(context);
    }
}

void Clock::FillColonDots() const {
    cairo_t* context = surface_.Context();
    for (const ClockRect& dot : ColonDots(metrics_, LayOutClockFace(metrics_))) {
        // Half the width serves both axes: a dot from 10 to 16 has radius 3 and its centre at 13.
        const double radius = (dot.right - dot.left) / 2.0;
        cairo_new_sub_path(context);
        cairo_arc(context, dot.left + radius, dot.top + radius, radius, 0, 2 * M_PI);
        cairo_fill(context);
    }
}

}  // namespace wsse
