#pragma once
#include <cstdint>

#include "fractal/frame/render_params.h"

namespace fractal {

// The status line of the information overlay for the current view, in the
// current UI language: zoom as a power of ten, fps, the share of the nominal
// zoom speed (from the flight's frameSeconds and zoomFactor), style and route,
// and during a deep dive a last part that says so.
// Writes at most capacity - 1 characters and a terminator; answers the number of
// characters written, or -1 when the line had to be cut.
int FormatStatusText(wchar_t* buffer, int capacity, double fps, const RenderParams& view, double frameSeconds,
                     double zoomFactor);

// Base name of a screenshot of the current view, e.g. Orbelle_screenshot_Contour_2200.
// Answers the number of characters written, or -1 when the name had to be cut.
int GetScreenshotName(wchar_t* buffer, int capacity, const RenderParams& view);

// The short, untranslated style name used in file names; "Unknown" for a value that is no colour style.
const wchar_t* ShortStyleName(int32_t colorStyle);

}  // namespace fractal
