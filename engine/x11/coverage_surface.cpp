/*
 * Wraps cairo image surfaces whose pixels are also accessed directly as 32-bit words.
 * CoverageSurface must be created before use; its direct writes go between Pixels, which flushes
 * cairo, and Changed, which tells cairo to drop what it cached. BlendRows then composites the top
 * rows, while CanvasContext draws straight into the caller's memory.
 */
#include "engine/x11/coverage_surface.h"

#include <cstring>

namespace wsse {

bool CoverageSurface::Create(int32_t width, int32_t height) {
    context_.reset();
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Rows must be contiguous, as ClearRows clears them as one run: 10 rows of width 200 are 8000
    // bytes.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_stride(surface_.get()) != width * 4) {
        surface_.reset();
        return false;
    }
    context_.reset(cairo_create(surface_.get()));
    if (cairo_status(context_.get()) != CAIRO_STATUS_SUCCESS) {
        context_.reset();
        surface_.reset();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

// Needs a valid surface and rows no greater than its height, since nothing here clamps the count.
void CoverageSurface::ClearRows(int32_t rows) {
    std::memset(Pixels(), 0, sizeof(uint32_t) * static_cast<size_t>(width_) * rows);
    Changed();
}

uint32_t* CoverageSurface::Pixels() {
    cairo_surface_flush(surface_.get());
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_.get()));
}

void CoverageSurface::Changed() { cairo_surface_mark_dirty(surface_.get()); }

void CoverageSurface::BlendRows(cairo_t* canvas, int32_t x, int32_t y, int32_t rows) const {
    cairo_save(canvas);
    cairo_set_operator(canvas, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(canvas, surface_.get(), x, y);
    cairo_rectangle(canvas, x, y, width_, rows);
    cairo_fill(canvas);
    cairo_restore(canvas);
}

// The surface borrows the pixels without copying, so they must outlive this object.
CanvasContext::CanvasContext(uint32_t* pixels, int32_t width, int32_t height)
    : surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, width,
                                                   height, width * 4)),
      context_(cairo_create(surface_.get())) {}

}  // namespace wsse
