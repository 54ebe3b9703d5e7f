#pragma once
// Writes a picture as an 8-bit PNG. Each platform has its own writer
// (png_output_native.cpp with libpng, png_output_win32.cpp with GDI+).
#include <string>

#include "engine/pixels/pixel_view.h"

namespace render_tool {

// Writes `image` (pixel words 0xFF000000 | r << 16 | g << 8 | b, rows
// top-down) to the file at the UTF-8 path. False if it could not be written.
bool WritePng(const wsse::PixelView& image, const std::string& path);

}  // namespace render_tool
