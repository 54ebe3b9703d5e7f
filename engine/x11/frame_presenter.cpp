/*
 * Shows frames in an X11 window: the caller draws into 32-bit pixels and Present sends them to the
 * server. Resize has to succeed first; it tries an image in shared memory, then one in plain
 * memory. UseImageMemory decides whether drawing goes straight into that image or into canvas_,
 * which Present converts. SharedSegment keeps the two attachments of the shared memory, this
 * process's and the server's. Each Resize drops the old buffers, so pixel pointers taken earlier
 * become invalid.
 */
#include "engine/x11/frame_presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>

#include "engine/x11/x_error_trap.h"

namespace wsse {

bool SharedSegment::Attach(Display* display, size_t size) {
    Release();
    info_.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (info_.shmid < 0) return false;
    void* memory = shmat(info_.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        // attachedHere_ is still false and Release never removes an id, so the segment has to be
        // removed here or it would outlast the process.
        shmctl(info_.shmid, IPC_RMID, nullptr);
        info_ = {};
        return false;
    }
    info_.shmaddr = static_cast<char*>(memory);
    info_.readOnly = False;
    attachedHere_ = true;
    TakeXError(display);  // errors of earlier requests are not this attach's
    // A true result only means the request was issued; a refusal by the server arrives later as an
    // X error.
    const bool attached = XShmAttach(display, &info_) && !TakeXError(display);
    // Both sides hold it now (or the server never will): the last detach frees it.
    shmctl(info_.shmid, IPC_RMID, nullptr);
    if (!attached) {
        // display_ is not set yet, so this undoes only the local attachment and sends no detach
        // for a segment the server refused.
        Release();
        return false;
    }
    display_ = display;
    return true;
}

void SharedSegment::Release() {
    if (display_) {
        XShmDetach(display_, &info_);
        // Waits until the server has processed the detach before the local mapping goes.
        XSync(display_, False);
        display_ = nullptr;
    }
    if (attachedHere_) shmdt(info_.shmaddr);
    attachedHere_ = false;
    info_ = {};
}

FramePresenter::FramePresenter(Display* display, Window window, Visual* visual, int depth)
    : display_(display),
      window_(window),
      visual_(visual),
      depth_(depth),
      gc_(display, XCreateGC(display, window, 0, nullptr)),
      shmOffered_(XShmQueryExtension(display) == True) {
    // The reason is dropped here; a missing format shows up as Resize returning false.
    std::string why;
    format_ = FormatFor(display, visual, depth, why);
}

std::optional<TrueColorFormat> FramePresenter::FormatFor(Display* display, const Visual* visual, int depth,
                                                         std::string& why) {
    if (visual->c_class != TrueColor) {
        why = "the window's visual is not TrueColor (class " + std::to_string(visual->c_class) + ")";
        return std::nullopt;
    }
    int bitsPerPixel = 0;
    int count = 0;
    if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
        for (int i = 0; i < count; ++i) {
            // Depth and storage size differ: pixels of depth 24 commonly take 32 bits. Without a
            // matching entry the size stays 0.
            if (formats[i].depth == depth) bitsPerPixel = formats[i].bits_per_pixel;
        }
        XFree(formats);
    }
    std::optional<TrueColorFormat> format = TrueColorFormatFor(
        static_cast<uint32_t>(visual->red_mask), static_cast<uint32_t>(visual->green_mask),
        static_cast<uint32_t>(visual->blue_mask), bitsPerPixel);
    if (!format) {
        char masks[96];
        std::snprintf(masks, sizeof masks, "depth %d, %d bits per pixel, masks 0x%lx 0x%lx 0x%lx", depth,
                      bitsPerPixel, visual->red_mask, visual->green_mask, visual->blue_mask);
        why = std::string("the window's TrueColor visual has a layout that cannot be drawn (") + masks + ")";
    }
    return format;
}

bool FramePresenter::Resize(int32_t width, int32_t height) {
    // The image goes first because its data points into the segment or plainMemory_ released next.
    image_.reset();
    segment_.Release();
    plainMemory_.clear();
    canvas_.clear();
    pixels_ = nullptr;
    width_ = height_ = 0;
    if (width <= 0 || height <= 0 || !format_) return false;
    // Set before the image is made, since both creation paths and ImageFits read them. If both
    // paths fail, image_ stays null and Present does nothing.
    width_ = width;
    height_ = height;
    // A server that offers the extension may still refuse the segment (another host, other user).
    if (shmOffered_ && CreateSharedImage()) return true;
    // A refusal is remembered, so later calls go straight to plain memory.
    shmOffered_ = false;
    return CreatePlainImage();
}

bool FramePresenter::ImageFits(const XImage& image) const {
    if (static_cast<uint32_t>(image.bits_per_pixel) != format_->bytesPerPixel * 8) return false;
    // In the renderer's own format the caller's pixels are the image itself, so rows may have no
    // padding: width 101 needs exactly 404 bytes. Other layouts may be padded, as Present steps by
    // bytes_per_line.
    return !format_->IsRendererFormat() || image.bytes_per_line == width_ * 4;
}

// Expects image->data to be set already, because pixels_ may be taken from it.
void FramePresenter::UseImageMemory(UniqueXImage image) {
    if (format_->IsRendererFormat()) {
        pixels_ = reinterpret_cast<uint32_t*>(image->data);
    } else {
        canvas_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
        pixels_ = canvas_.data();
    }
    image_ = std::move(image);
}

bool FramePresenter::CreateSharedImage() {
    // The image keeps this pointer, and Attach later fills in the segment details that
    // XShmPutImage reads through it.
    XShmSegmentInfo* info = segment_.Info();
    UniqueXImage image(
        XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, info, width_, height_));
    if (!image || !ImageFits(*image)) return false;
    if (!segment_.Attach(display_, static_cast<size_t>(image->bytes_per_line) * height_)) return false;
    image->data = segment_.Memory();
    UseImageMemory(std::move(image));
    return true;
}

bool FramePresenter::CreatePlainImage() {
    // Rows are padded to 32 bits and the 0 lets Xlib work out their length: 101 pixels of 16 bits
    // take 202 bytes, padded to 204.
    UniqueXImage image(XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr, width_,
                                    height_, 32, 0));
    if (!image || !ImageFits(*image)) return false;
    // Whole words, so the rows of any layout fit.
    plainMemory_.assign((static_cast<size_t>(image->bytes_per_line) * height_ + 3) / 4, 0xFF000000u);
    image->data = reinterpret_cast<char*>(plainMemory_.data());
    image->byte_order = LSBFirst;  // the words are in this machine's order, which Xlib swaps if the server's differs
    UseImageMemory(std::move(image));
    return true;
}

void FramePresenter::Present() {
    if (!image_) return;
    // The drawing is in canvas_ here, with rows of width_ words, and is encoded into the image at
    // the image's own row length.
    if (!format_->IsRendererFormat()) {
        for (int32_t y = 0; y < height_; ++y) {
            format_->EncodeRow(canvas_.data() + static_cast<size_t>(y) * width_, width_,
                               image_->data + static_cast<size_t>(y) * image_->bytes_per_line);
        }
    }
    if (UsesSharedMemory()) {
        // False asks for no completion event; the XSync below does the waiting instead.
        XShmPutImage(display_, window_, gc_.Get(), image_.get(), 0, 0, 0, 0, width_, height_, False);
    } else {
        XPutImage(display_, window_, gc_.Get(), image_.get(), 0, 0, 0, 0, width_, height_);
    }
    // The next frame is composed into the same memory: the server must be done reading it.
    XSync(display_, False);
}

}  // namespace wsse
