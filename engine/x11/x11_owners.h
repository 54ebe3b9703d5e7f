#pragma once
// Owners of the X11 and cairo handles of the XScreenSaver module: the function
// that releases a handle is part of its owner's type, so no exit path
// releases anything by hand.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <utility>

namespace wsse {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using UniqueDisplay = std::unique_ptr<Display, DisplayCloser>;

// The pixel memory is never the image's own (a shared-memory segment or a
// buffer owned beside it), so it is detached before the image goes.
struct XImageDestroyer {
    void operator()(XImage* image) const {
        image->data = nullptr;
        XDestroyImage(image);
    }
};
using UniqueXImage = std::unique_ptr<XImage, XImageDestroyer>;

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using UniquePangoLayout = std::unique_ptr<PangoLayout, GObjectUnref>;

struct FontDescriptionFree {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
using UniqueFontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

struct CairoSurfaceDestroyer {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using UniqueCairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroyer>;

struct CairoDestroyer {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using UniqueCairo = std::unique_ptr<cairo_t, CairoDestroyer>;

// A resource this program created on the server (a window, a graphics
// context), released through its display with Traits::Free.
template <class Traits>
class DisplayResource {
public:
    using Handle = typename Traits::Handle;
    DisplayResource() = default;
    DisplayResource(Display* display, Handle handle) : display_(display), handle_(handle) {}
    DisplayResource(DisplayResource&& other) noexcept
        : display_(other.display_), handle_(std::exchange(other.handle_, Handle{})) {}
    DisplayResource& operator=(DisplayResource&& other) noexcept {
        Reset();
        display_ = other.display_;
        handle_ = std::exchange(other.handle_, Handle{});
        return *this;
    }
    DisplayResource(const DisplayResource&) = delete;
    DisplayResource& operator=(const DisplayResource&) = delete;
    ~DisplayResource() { Reset(); }

    void Reset() {
        if (handle_ != Handle{}) Traits::Free(display_, std::exchange(handle_, Handle{}));
    }
    Handle Get() const { return handle_; }

private:
    Display* display_ = nullptr;
    Handle handle_{};
};

struct WindowTraits {
    using Handle = Window;
    static void Free(Display* display, Window window) { XDestroyWindow(display, window); }
};
using OwnedWindow = DisplayResource<WindowTraits>;

struct GcTraits {
    using Handle = GC;
    static void Free(Display* display, GC gc) { XFreeGC(display, gc); }
};
using OwnedGc = DisplayResource<GcTraits>;

}  // namespace wsse
