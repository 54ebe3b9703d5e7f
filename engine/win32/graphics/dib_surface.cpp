/*
 * Makes a 32-bit bitmap whose pixels the program can write directly, and selects it into a memory
 * DC. Create begins with Release, so one object can be reused for another size. Move assignment
 * frees through Release as well, which keeps the order of teardown in one place.
 */
#include "engine/win32/graphics/dib_surface.h"

#include <utility>

namespace wsse {

BITMAPINFO TopDownBitmapInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

DibSurface& DibSurface::operator=(DibSurface&& other) noexcept {
    if (this != &other) {
        // Moving member by member over a live surface would delete the old bitmap first, while its
        // DC still has it selected.
        Release();
        bitmap_ = std::move(other.bitmap_);
        dc_ = std::move(other.dc_);
        selection_ = std::move(other.selection_);
        // A raw pointer survives a move unchanged, so it is cleared here; the source no longer
        // owns those pixels.
        pixels_ = std::exchange(other.pixels_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void DibSurface::Release() {
    // Deselect before the DC goes, and the DC before the bitmap.
    selection_.Restore();
    dc_.Reset();
    bitmap_.Reset();
    pixels_ = nullptr;
    width_ = height_ = 0;
}

bool DibSurface::Create(int width, int height, HDC referenceDc) {
    Release();
    width_ = width;
    height_ = height;
    dc_.Reset(CreateCompatibleDC(referenceDc));
    if (!dc_ || width <= 0 || height <= 0) return false;

    const BITMAPINFO info = TopDownBitmapInfo(width, height);
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || !bits) {
        bitmap_.Reset();
        return false;
    }
    selection_ = SelectScope(dc_.Get(), bitmap_.Get());
    pixels_ = static_cast<uint32_t*>(bits);
    return true;
}

}  // namespace wsse
