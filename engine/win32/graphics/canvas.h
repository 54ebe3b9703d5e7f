#pragma once
#include <windows.h>

#include <cstdint>

#include "engine/pixels/pixel_view.h"
#include "engine/win32/graphics/dib_surface.h"

namespace wsse {

// The content's drawing surface, lent to the engine: a 32-bit top-down DIB
// section selected into a memory DC compatible with the screen. Freshly
// created it is opaque black. The engine reads it and never frees anything in it.
class Canvas {
public:
    // Replaces the surface by one of the given size. On failure the DC stays
    // without a bitmap, the size is kept, Pixels() is null and the result false.
    bool CreateCanvas(int32_t width, int32_t height);

    HDC Dc() const { return surface_.Dc(); }
    uint32_t* Pixels() const { return surface_.Pixels(); }
    int32_t Width() const { return surface_.Width(); }
    int32_t Height() const { return surface_.Height(); }
    PixelView View() const { return surface_.View(); }

private:
    DibSurface surface_;
};

}  // namespace wsse
