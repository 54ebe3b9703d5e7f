#pragma once
#include <string>

#include "engine/pixels/pixel_view.h"

namespace render_tool {

// Writes the pixel words as 32-bit little-endian values, rows top-down, with
// no header. False if the file could not be written.
bool WriteRawPixels(const wsse::PixelView& image, const std::string& path);

}  // namespace render_tool
