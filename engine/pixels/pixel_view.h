#pragma once
#include <cstdint>

namespace wsse {

// A 32-bit top-down pixel surface owned by someone else: one word per pixel,
// 0xFF000000 | red << 16 | green << 8 | blue, rows packed without padding.
// The renderer and the composition only ever see this; the HBITMAP behind a
// canvas stays in win32/.
struct PixelView {
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace wsse
