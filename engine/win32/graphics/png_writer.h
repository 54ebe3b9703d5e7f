#pragma once
#include "engine/win32/graphics/canvas.h"
#include "engine/pixels/pixel_view.h"

namespace wsse {

// Writes the pixels as a PNG file through GDI+ (started on first use and kept
// for the process). The pixels are handed to the encoder without a copy; the
// fourth byte of each pixel is ignored. False when nothing was written.
bool SavePng(const wsse::PixelView& pixels, const wchar_t* path);
bool SavePng(const Canvas& canvas, const wchar_t* path);

}  // namespace wsse
