#include "engine/x11/frame_presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include "engine/x11/x_error_trap.h"

namespace wsse {

bool SharedSegment::Attach(Display* display, size_t size) {
    Release();
    info_.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (info_.shmid < 0) return false;
    void* memory = shmat(info_.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(info_.shmid, IPC_RMID, nullptr);
        info_ = {};
        return false;
    }
    info_.shmaddr = static_cast<char*>(memory);
    info_.readOnly = False;
    attachedHere_ = true;
    TakeXError();
    const bool attached = XShmAttach(display, &info_) && (XSync(display, False), TakeXError() == 0);
    // Both sides hold it now (or the server never will): the last detach frees it.
    shmctl(info_.shmid, IPC_RMID, nullptr);
    if (!attached) {
        Release();
        return false;
    }
    display_ = display;
    return true;
}

void SharedSegment::Release() {
    if (display_) {
        XShmDetach(display_, &info_);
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
      shmOffered_(XShmQueryExtension(display) == True) {}

bool FramePresenter::VisualFits(const Visual* visual, int depth) {
    return (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
           visual->blue_mask == 0x0000FF;
}

bool FramePresenter::Resize(int32_t width, int32_t height) {
    image_.reset();
    segment_.Release();
    plainPixels_.clear();
    pixels_ = nullptr;
    width_ = height_ = 0;
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    // A server that offers the extension may still refuse the segment (another host, other user).
    if (shmOffered_ && CreateSharedImage()) return true;
    shmOffered_ = false;
    return CreatePlainImage();
}

bool FramePresenter::CreateSharedImage() {
    XShmSegmentInfo* info = segment_.Info();
    UniqueXImage image(
        XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, info, width_, height_));
    if (!image || image->bits_per_pixel != 32 || image->bytes_per_line != width_ * 4) return false;
    if (!segment_.Attach(display_, static_cast<size_t>(image->bytes_per_line) * height_)) return false;
    image->data = segment_.Memory();
    pixels_ = reinterpret_cast<uint32_t*>(image->data);
    image_ = std::move(image);
    return true;
}

bool FramePresenter::CreatePlainImage() {
    plainPixels_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
    UniqueXImage image(XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                    reinterpret_cast<char*>(plainPixels_.data()), width_, height_, 32, width_ * 4));
    if (!image || image->bits_per_pixel != 32) return false;
    image->byte_order = LSBFirst;  // the words are in this machine's order, which Xlib swaps if the server's differs
    pixels_ = plainPixels_.data();
    image_ = std::move(image);
    return true;
}

void FramePresenter::Present() {
    if (!image_) return;
    if (UsesSharedMemory()) {
        XShmPutImage(display_, window_, gc_.Get(), image_.get(), 0, 0, 0, 0, width_, height_, False);
    } else {
        XPutImage(display_, window_, gc_.Get(), image_.get(), 0, 0, 0, 0, width_, height_);
    }
    // The next frame is composed into the same memory: the server must be done reading it.
    XSync(display_, False);
}

}  // namespace wsse
