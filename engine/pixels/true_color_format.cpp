/*
 * Turns a visual's three colour masks into a shift and a bit count per channel, then repacks the
 * renderer's 0xFFRRGGBB pixels with them. TrueColorFormatFor does the checking up front and hands
 * out a format only when all masks pass. Encode and EncodeRow rely on that and test nothing again
 * for each pixel.
 */
#include "engine/pixels/true_color_format.h"

#include <bit>
#include <cstring>

namespace wsse {
namespace {

std::optional<ChannelField> FieldOf(uint32_t mask) {
    if (mask == 0) return std::nullopt;
    const uint32_t shift = static_cast<uint32_t>(std::countr_zero(mask));
    // For 0xF800 the shift is 11 and the count 5, and 0xF800 >> 11 is 0x1F, all ones. A mask with
    // a hole, 0xA00, counts 2 bits but shifts down to 5 instead of 3. Testing for more than 16
    // bits first also keeps the shift by bits below 32.
    const uint32_t bits = static_cast<uint32_t>(std::popcount(mask));
    // One run of bits: the mask shifted down is all ones.
    if (bits > 16 || (mask >> shift) != (uint32_t{1} << bits) - 1) return std::nullopt;
    return ChannelField{shift, bits};
}

uint32_t EncodeChannel(uint32_t level8, const ChannelField& field) {
    const uint32_t top = (uint32_t{1} << field.bits) - 1;
    // Adding 127 before the division rounds to nearest: level 128 in 5 bits is (128 * 31 + 127) /
    // 255 = 16, and 255 gives the full 31.
    return ((level8 * top + 127) / 255) << field.shift;
}

}  // namespace

bool TrueColorFormat::IsRendererFormat() const {
    return bytesPerPixel == 4 && red.shift == 16 && red.bits == 8 && green.shift == 8 && green.bits == 8 &&
           blue.shift == 0 && blue.bits == 8;
}

uint32_t TrueColorFormat::Encode(uint32_t pixel) const {
    return EncodeChannel(pixel >> 16 & 0xFF, red) | EncodeChannel(pixel >> 8 & 0xFF, green) |
           EncodeChannel(pixel & 0xFF, blue);
}

void TrueColorFormat::EncodeRow(const uint32_t* pixels, int32_t width, void* row) const {
    auto* bytes = static_cast<unsigned char*>(row);
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t value = Encode(pixels[x]);
        if (bytesPerPixel == 2) {
            const uint16_t narrow = static_cast<uint16_t>(value);
            std::memcpy(bytes + 2 * x, &narrow, 2);
        } else {
            std::memcpy(bytes + 4 * x, &value, 4);
        }
    }
}

std::optional<TrueColorFormat> TrueColorFormatFor(uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                                                  int bitsPerPixel) {
    if (bitsPerPixel != 16 && bitsPerPixel != 32) return std::nullopt;
    const std::optional<ChannelField> red = FieldOf(redMask), green = FieldOf(greenMask), blue = FieldOf(blueMask);
    if (!red || !green || !blue) return std::nullopt;
    if ((redMask & greenMask) || (redMask & blueMask) || (greenMask & blueMask)) return std::nullopt;
    // EncodeRow narrows a 2-byte pixel to its low 16 bits, so a channel above them would be lost.
    if (bitsPerPixel == 16 && ((redMask | greenMask | blueMask) >> 16) != 0) return std::nullopt;
    return TrueColorFormat{*red, *green, *blue, static_cast<uint32_t>(bitsPerPixel / 8)};
}

}  // namespace wsse
