/*
 * Packs one row at a time into a byte buffer and writes it.
 */
#include "tools/render/raw_output.h"

#include <fstream>
#include <vector>

namespace render_tool {

bool WriteRawPixels(const wsse::PixelView& image, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    // Byte by byte, so the file is little-endian whatever the host is.
    std::vector<char> row(4 * static_cast<std::size_t>(image.width));
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* pixels = image.pixels + static_cast<std::size_t>(y) * image.width;
        for (int32_t x = 0; x < image.width; ++x) {
            // The lowest byte goes first: 0xAABBCCDD becomes DD CC BB AA.
            for (int b = 0; b < 4; ++b) row[4 * x + b] = static_cast<char>(pixels[x] >> (8 * b));
        }
        file.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    // Closing flushes what is still buffered, so a late write error shows in the check below.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace render_tool
