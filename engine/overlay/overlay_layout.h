#pragma once
#include <cstdint>

namespace wsse {

// Geometry and texts of the information overlay, as plain numbers so that the
// Windows side only draws.

constexpr int kOverlayLineCapacity = 320;
constexpr int kOverlayMinimumColumns = 120;
constexpr int kOverlayTop = 4;          // canvas row of the bitmap's top, and the text's inset in it
constexpr int kOverlayShadowAlpha = 60;  // outline opacity, of 255
constexpr int kOverlayTextAlpha = 50;    // text opacity, of 255

// Character height in pixels for a render height: 1/75 of it, at least 12
// pixels at 96 DPI, as many more as the screen's DPI has.
int32_t OverlayFontHeight(int32_t renderHeight, int32_t dpi = 96);

// Columns the bitmap is wide enough for: the longer line, at least 120.
int32_t OverlayColumns(int32_t cpuLineLength, int32_t gpuLineLength);

// Pixels the text drifts over; 0 when the canvas is too narrow for the bitmap.
int32_t OverlayDriftRange(int32_t renderWidth, int32_t charWidth, int32_t columns);

// The private bitmap: every column, up to six lines and the outline's margins.
int32_t OverlayBitmapWidth(int32_t charWidth, int32_t columns);
int32_t OverlayBitmapHeight(int32_t fontHeight);

// Canvas x of the text: left at t = 0, right end of the range after about
// 314 s, back after about 628 s.
int32_t OverlayDriftX(double secondsSinceSetup, int32_t driftRange);

// Bitmap rows a drawing of lineCount lines uses (3 or 4 for the overlay, 1 for the hint).
int32_t OverlayUsedHeight(int32_t fontHeight, int32_t lineCount);

// Top of line index within the bitmap.
int32_t OverlayLineTop(int32_t fontHeight, int32_t lineIndex);

// "CPU: <name> | RAM: <n> GB".
void FormatCpuLine(wchar_t* out, int capacity, const wchar_t* cpuName, int32_t ramGb);
// "GPU: <name> | <render size>", or with the window size and "(→<render size> Lite)"
// when the content renders at a reduced resolution.
void FormatGpuLine(wchar_t* out, int capacity, const wchar_t* gpuName, bool reducedResolution, int32_t windowWidth,
                   int32_t windowHeight, int32_t renderWidth, int32_t renderHeight);

// Copies line into out with suffix inserted before the first " | ", or appended
// when there is none. Cut to capacity, always terminated; no allocation.
void InsertUsageSuffix(const wchar_t* line, const wchar_t* suffix, wchar_t* out, int capacity);

// The usage suffixes in the current language: " (42% in use)". The GPU one is
// empty for a negative figure (nothing measured).
void FormatCpuUsageSuffix(wchar_t* out, int capacity, double percent);
void FormatGpuUsageSuffix(wchar_t* out, int capacity, int32_t percent);

}  // namespace wsse
