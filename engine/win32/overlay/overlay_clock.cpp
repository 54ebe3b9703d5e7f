/*
 * Draws a seven-segment face into a private bitmap and blends it onto the canvas at a moving
 * position. DrawClock redraws the face only when the time key changes, but advances the position
 * on each call by the time since the last one. SetupClock has to succeed first: it sizes the
 * bitmap, selects the white brush and pen the lit segments rely on, and launches the motion.
 */
#include "engine/win32/overlay/overlay_clock.h"

#include <array>
#include <cstring>

#include "engine/overlay/coverage_alpha.h"
#include "engine/win32/graphics/blend_functions.h"

namespace wsse {

namespace {

constexpr int32_t kClockOpacity = 38;  // lit segments at about 15 %, unlit ones at 6 of 255

}  // namespace

void Clock::SetupClock(int renderWidth, int renderHeight) {
    // Set-up can run again, so the old selections are undone while the DC they belong to still
    // exists, before Create is called.
    whiteBrush_.Restore();
    whitePen_.Restore();
    metrics_ = ComputeClockMetrics(renderHeight);
    lastKey_ = -1;
    if (!surface_.Create(ClockBitmapWidth(metrics_), ClockBitmapHeight(metrics_))) return;
    whiteBrush_ = SelectScope(surface_.Dc(), GetStockObject(WHITE_BRUSH));
    whitePen_ = SelectScope(surface_.Dc(), GetStockObject(WHITE_PEN));
    // Restarts the motion time, so the first step after a hidden spell does not cover the whole
    // spell.
    lastTime_ = counter_.Now();
    motion_ = LaunchClock(renderWidth, renderHeight, surface_.Width(), surface_.Height(),
                          static_cast<uint64_t>(lastTime_));
}

void Clock::DrawClock(HDC canvasDc, int renderWidth, int renderHeight) {
    if (!surface_.Valid()) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    int32_t key = ClockTimeKey(now.wHour, now.wMinute, now.wMilliseconds);
    if (key != lastKey_) {
        lastKey_ = key;
        // The bitmap still holds the converted pixels of the previous face, which would otherwise
        // show through and be converted a second time.
        std::memset(surface_.Pixels(), 0, sizeof(uint32_t) * surface_.Width() * surface_.Height());
        DrawClockFace(now.wHour, now.wMinute, ClockColonLit(now.wMilliseconds));
        GdiFlush();  // GDI may batch: finish drawing before touching the pixels
        CoverageToTranslucent(surface_.Pixels(), int64_t{surface_.Width()} * surface_.Height(), kClockOpacity);
    }

    int64_t time = counter_.Now();
    // The step follows elapsed time, not the number of paints, so an uneven repaint rate does not
    // change the speed.
    MoveClock(motion_, counter_.Seconds(lastTime_, time), renderWidth, renderHeight, surface_.Width(),
              surface_.Height());
    lastTime_ = time;

    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlendCopy(canvasDc, static_cast<int>(motion_.x), static_cast<int>(motion_.y), surface_.Width(),
                   surface_.Height(), surface_.Dc(), 0, 0, surface_.Width(), surface_.Height(), blend);
}

void Clock::DrawClockFace(int hour, int minute, bool colonOn) const {
    const ClockFaceLayout face = LayOutClockFace(metrics_);
    {
        // Unlit segments: an 8 everywhere and both dots in dim grey, under the lit ones.
        const COLORREF dim = RGB(metrics_.dimGrey, metrics_.dimGrey, metrics_.dimGrey);
        // The brush and pen are declared before their selections and so destroyed after them, once
        // the white pair is back in the DC. The block must end before the lit digits are drawn.
        UniqueBrush brush(CreateSolidBrush(dim));
        UniquePen pen(CreatePen(PS_SOLID, 1, dim));
        SelectScope brushSelection(surface_.Dc(), brush.Get());
        SelectScope penSelection(surface_.Dc(), pen.Get());
        for (int32_t x : face.digitX) DrawDigit(x, face.top, kAllSegments);
        DrawColonDots();
    }
    const std::array<int32_t, 4> digits = ClockDigits(hour, minute);
    for (int i = 0; i < 4; ++i) DrawDigit(face.digitX[i], face.top, kSegmentMask[digits[i]]);
    if (colonOn) DrawColonDots();
}

void Clock::DrawDigit(int x, int y, uint8_t segments) const {
    std::array<SegmentHexagon, 7> hexagons{};
    int count = DigitSegments(metrics_, x, y, segments, hexagons);
    for (int i = 0; i < count; ++i) {
        POINT points[6];
        for (int p = 0; p < 6; ++p) points[p] = {hexagons[i][p].x, hexagons[i][p].y};
        // Polygon fills and outlines with whatever is selected, so the same code draws dim and lit
        // segments.
        Polygon(surface_.Dc(), points, 6);
    }
}

void Clock::DrawColonDots() const {
    for (const ClockRect& dot : ColonDots(metrics_, LayOutClockFace(metrics_)))
        Ellipse(surface_.Dc(), dot.left, dot.top, dot.right, dot.bottom);
}

}  // namespace wsse
