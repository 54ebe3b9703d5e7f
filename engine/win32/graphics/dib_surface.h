#pragma once
#include <windows.h>

#include <cstdint>

#include "engine/win32/system/handle.h"
#include "engine/pixels/pixel_view.h"

namespace wsse {

// A 32-bit top-down DIB section selected into its own memory DC: the one
// place that makes DIB sections.
// Members are declared so that destruction deselects the bitmap, then deletes
// the DC, then the bitmap.
class DibSurface {
public:
    DibSurface() = default;
    DibSurface(DibSurface&&) = default;
    DibSurface& operator=(DibSurface&& other) noexcept;
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;
    ~DibSurface() { Release(); }

    // Replaces the surface by a memory DC (compatible with referenceDc, null:
    // the screen) holding a new bitmap of the given size. When the bitmap
    // cannot be made the DC stays, without a bitmap: the size is kept, Pixels()
    // is null and the result false.
    bool Create(int width, int height, HDC referenceDc = nullptr);
    void Release();

    HDC Dc() const { return dc_.Get(); }
    HBITMAP Bitmap() const { return bitmap_.Get(); }
    uint32_t* Pixels() const { return pixels_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Valid() const { return pixels_ != nullptr && dc_; }
    wsse::PixelView View() const { return {pixels_, width_, height_}; }

private:
    UniqueBitmap bitmap_;
    UniqueMemoryDc dc_;
    SelectScope selection_;
    uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// BITMAPINFO of a 32-bit top-down DIB of the given size.
BITMAPINFO TopDownBitmapInfo(int width, int height);

}  // namespace wsse
