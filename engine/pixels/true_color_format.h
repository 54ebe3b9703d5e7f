#pragma once
#include <cstdint>
#include <optional>

namespace wsse {

// Where one colour channel sits in a TrueColor pixel: its lowest bit and how
// many bits it has.
struct ChannelField {
    uint32_t shift = 0;
    uint32_t bits = 0;
};

// A TrueColor pixel layout as a display's visual describes it by its masks:
// 16-bit 5-6-5, 24-bit 8-8-8 in RGB or BGR order, 30-bit 10-10-10, ...
struct TrueColorFormat {
    ChannelField red, green, blue;
    uint32_t bytesPerPixel = 4;  // 2 or 4: the image's bits per pixel

    // Whether pixels of this layout are the renderer's own 0xFFRRGGBB words.
    bool IsRendererFormat() const;
    // The renderer's pixel (0xFFRRGGBB) in this layout, each channel rounded to its bits.
    uint32_t Encode(uint32_t rendererPixel) const;
    // A row of width renderer pixels into row memory of this layout.
    void EncodeRow(const uint32_t* pixels, int32_t width, void* row) const;
};

// The layout for the masks and bits per pixel of a visual; none when a mask
// is empty, not one run of bits, wider than 16 bits, overlaps another, or
// does not fit the pixel (only 16 and 32 bits per pixel are drawn).
std::optional<TrueColorFormat> TrueColorFormatFor(uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                                                  int bitsPerPixel);

}  // namespace wsse
