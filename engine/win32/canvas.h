#pragma once
#include <windows.h>

#include <cstdint>

#include "engine/win32/handle.h"
#include "engine/pixel_view.h"

namespace wsse {

// The content's drawing surface, lent to the engine: a 32-bit top-down DIB
// section selected into a memory DC compatible with the screen. Freshly
// created it is opaque black. Destruction deselects, deletes the DC, then the bitmap.
struct Canvas {
    UniqueBitmap bitmap;
    UniqueMemoryDc dc;
    SelectScope selection;  // puts the DC's previous object back
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    // Replaces the surface by one of the given size. On failure the DC stays
    // without a bitmap, pixels is null and the result false.
    bool CreateCanvas(int32_t newWidth, int32_t newHeight);

    wsse::PixelView View() const { return {pixels, width, height}; }
};

}  // namespace wsse
