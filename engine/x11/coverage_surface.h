#pragma once
#include <cairo/cairo.h>

#include <cstdint>

#include "engine/x11/x11_owners.h"

namespace wsse {

// The private drawing surface of the overlay and the clock, as the DIB
// section is on Windows: cairo draws white (or grey) into a zeroed ARGB32
// surface, where the red byte is then the coverage; the conversions of
// engine/overlay/coverage_alpha.h turn it into premultiplied pixels, and BlendRows
// lays them over the canvas with per-pixel alpha.
class CoverageSurface {
public:
    // A new surface and context; false (and none) when cairo cannot make them.
    bool Create(int32_t width, int32_t height);
    bool Valid() const { return context_ != nullptr; }
    cairo_t* Context() const { return context_.get(); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    void ClearRows(int32_t rows);
    // The pixels of the top rows, after cairo has finished drawing; call Changed() after writing them.
    uint32_t* Pixels();
    void Changed();
    // Lays the top rows over the canvas at (x, y): source-over, per-pixel alpha.
    void BlendRows(cairo_t* canvas, int32_t x, int32_t y, int32_t rows) const;

private:
    // Declared before the context: the context goes first.
    UniqueCairoSurface surface_;
    UniqueCairo context_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// A cairo context drawing onto plain 0xFFRRGGBB pixels (the module's frame).
class CanvasContext {
public:
    CanvasContext(uint32_t* pixels, int32_t width, int32_t height);
    CanvasContext(const CanvasContext&) = delete;
    CanvasContext& operator=(const CanvasContext&) = delete;
    // Hands cairo's drawing back to the pixels.
    ~CanvasContext() { cairo_surface_flush(surface_.get()); }
    cairo_t* Get() const { return context_.get(); }

private:
    UniqueCairoSurface surface_;
    UniqueCairo context_;
};

}  // namespace wsse
