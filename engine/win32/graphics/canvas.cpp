/*
 * Builds a screen-compatible surface and paints it opaque black, since a new DIB section starts
 * with zero alpha.
 */
#include "engine/win32/graphics/canvas.h"

#include <algorithm>

#include "engine/win32/system/handle.h"

namespace wsse {

bool Canvas::CreateCanvas(int32_t width, int32_t height) {
    const WindowDc screen(nullptr);
    if (!surface_.Create(width, height, screen.Get())) return false;
    std::fill_n(surface_.Pixels(), static_cast<size_t>(width) * height, 0xFF000000u);
    return true;
}

}  // namespace wsse
