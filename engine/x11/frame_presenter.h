#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/pixels/pixel_view.h"
#include "engine/pixels/true_color_format.h"
#include "engine/x11/x11_owners.h"

namespace wsse {

// A shared-memory segment attached to this process and to the X server. The
// segment is marked for removal as soon as both are attached, so it goes with
// the last detach even if the process dies.
class SharedSegment {
public:
    SharedSegment() = default;
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;
    ~SharedSegment() { Release(); }

    // Creates and attaches size bytes; false (and nothing held) when the server refuses.
    bool Attach(Display* display, size_t size);
    void Release();
    XShmSegmentInfo* Info() { return &info_; }
    char* Memory() const { return info_.shmaddr; }

private:
    Display* display_ = nullptr;  // set while the server holds the segment
    XShmSegmentInfo info_{};
    bool attachedHere_ = false;
};

// The picture's way to the window: an XImage put with XShmPutImage when the
// server offers MIT-SHM on a local connection, else with a plain XPutImage.
// The frame is composed in the renderer's format (0xFFRRGGBB words, rows
// packed); where the window's TrueColor visual has that format the image
// holds the frame itself, otherwise (16 or 30 bits, BGR) each presented
// frame is written into the image in the visual's layout.
class FramePresenter {
public:
    FramePresenter(Display* display, Window window, Visual* visual, int depth);
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // The pixel layout of a TrueColor visual at that depth; none, with the
    // reason in `why`, for other classes and for layouts it cannot draw.
    static std::optional<TrueColorFormat> FormatFor(Display* display, const Visual* visual, int depth,
                                                    std::string& why);

    // A new image of that size; false when none could be made.
    bool Resize(int32_t width, int32_t height);
    PixelView Pixels() const { return {pixels_, width_, height_}; }
    // Puts the whole image into the window and waits until the server has it.
    void Present();
    bool UsesSharedMemory() const { return segment_.Memory() != nullptr; }

private:
    bool CreateSharedImage();
    bool CreatePlainImage();
    // Whether the image has the pixel size of the layout (and, holding the
    // frame itself, packed rows).
    bool ImageFits(const XImage& image) const;
    // The frame's memory: the image's own in the renderer's format, else a canvas beside it.
    void UseImageMemory(UniqueXImage image);

    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    std::optional<TrueColorFormat> format_;
    OwnedGc gc_;
    bool shmOffered_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t* pixels_ = nullptr;
    std::vector<uint32_t> canvas_;  // the frame, where the image has another layout
    // Declared before the image: the image goes first, then its memory.
    SharedSegment segment_;
    std::vector<uint32_t> plainMemory_;
    UniqueXImage image_;
};

}  // namespace wsse
