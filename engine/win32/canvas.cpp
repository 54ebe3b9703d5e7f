/*
 * Builds a memory device context with a 32-bit pixel buffer that code can write directly,
 * replacing any earlier one.
 */
#include "engine/win32/canvas.h"

#include <algorithm>

#include "engine/win32/dib_surface.h"

namespace wsse {

bool Canvas::CreateCanvas(int32_t newWidth, int32_t newHeight) {
    // The bitmap must leave the context first, because GDI does not delete a bitmap that is still
    // selected.
    selection.Restore();
    dc.Reset();
    bitmap.Reset();
    pixels = nullptr;
    width = newWidth;
    height = newHeight;

    WindowDc screen(nullptr);
    dc.Reset(CreateCompatibleDC(screen.Get()));
    if (!dc || newWidth <= 0 || newHeight <= 0) return false;

    BITMAPINFO info = TopDownBitmapInfo(newWidth, newHeight);
    void* bits = nullptr;
    bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) {
        bitmap.Reset();
        return false;
    }
    selection = SelectScope(dc.Get(), bitmap.Get());
    // Set only on success, so pixels stays null after any failure.
    pixels = static_cast<uint32_t*>(bits);
    std::fill_n(pixels, static_cast<size_t>(newWidth) * newHeight, 0xFF000000u);
    return true;
}

}  // namespace wsse
