#include "engine/pixels/true_color_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace wsse {
namespace {

// The layouts of the visuals a display may have, each with the renderer's
// colours written in it.
TEST(TrueColorFormat, EncodesTheRenderersColoursInEachLayout) {
    const uint32_t orange = 0xFFFF8000u, grey = 0xFF808080u, white = 0xFFFFFFFFu;
    const struct {
        const char* name;
        uint32_t red, green, blue;
        int bitsPerPixel;
        uint32_t orange, grey, white;
    } cases[] = {
        {"24-bit RGB", 0xFF0000, 0x00FF00, 0x0000FF, 32, 0xFF8000, 0x808080, 0xFFFFFF},
        {"24-bit BGR", 0x0000FF, 0x00FF00, 0xFF0000, 32, 0x0080FF, 0x808080, 0xFFFFFF},
        {"16-bit 5-6-5", 0xF800, 0x07E0, 0x001F, 16, 0xF800 | 32 << 5, 16 << 11 | 32 << 5 | 16, 0xFFFF},
        {"15-bit 5-5-5", 0x7C00, 0x03E0, 0x001F, 16, 0x7C00 | 16 << 5, 16 << 10 | 16 << 5 | 16, 0x7FFF},
        {"30-bit 10-10-10", 0x3FF00000, 0x000FFC00, 0x000003FF, 32, 0x3FF00000 | 514 << 10, 514u << 20 | 514 << 10 | 514,
         0x3FFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TrueColorFormat> format = TrueColorFormatFor(c.red, c.green, c.blue, c.bitsPerPixel);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->Encode(orange), c.orange);
        EXPECT_EQ(format->Encode(grey), c.grey);
        EXPECT_EQ(format->Encode(white), c.white);
        EXPECT_EQ(format->Encode(0xFF000000u), 0u);
        // A row is the encoded pixels side by side, each as wide as the layout's pixel.
        const std::vector<uint32_t> pixels{orange, grey, white};
        std::vector<unsigned char> row(3 * format->bytesPerPixel);
        format->EncodeRow(pixels.data(), 3, row.data());
        for (size_t i = 0; i < pixels.size(); ++i) {
            uint32_t value = 0;
            std::memcpy(&value, row.data() + i * format->bytesPerPixel, format->bytesPerPixel);
            EXPECT_EQ(value, format->Encode(pixels[i])) << i;
        }
    }
    EXPECT_TRUE(TrueColorFormatFor(0xFF0000, 0xFF00, 0xFF, 32)->IsRendererFormat());
    EXPECT_FALSE(TrueColorFormatFor(0xFF, 0xFF00, 0xFF0000, 32)->IsRendererFormat());
}

TEST(TrueColorFormat, RefusesMasksItCannotDraw) {
    const struct {
        uint32_t red, green, blue;
        int bitsPerPixel;
    } refused[] = {
        {0, 0xFF00, 0xFF, 32},               // no red
        {0xF0F000, 0xFF00, 0xFF, 32},        // not one run of bits
        {0xFF0000, 0xFFFF00, 0xFF, 32},      // overlapping
        {0xFF0000, 0xFF00, 0xFF, 24},        // a packed 24-bit pixel
        {0xFF0000, 0xFF00, 0xFF, 16},        // masks past a 16-bit pixel
        {0x1FFFF, 0x3E0000, 0xFC000000, 32},  // a channel wider than 16 bits
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(TrueColorFormatFor(c.red, c.green, c.blue, c.bitsPerPixel)) << std::hex << c.red << " " << c.green;
    }
}

}  // namespace
}  // namespace wsse
