/*
 * Encodes a picture as an RGB PNG with libpng, row by row. WritePng checks the picture, then sets
 * up the file, the PngWriter and the row buffer; WriteRows makes the encoding calls and turns a
 * libpng error jump into false. The owners of resources stay in WritePng, outside the jump, so
 * they are released as usual.
 */
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/files/unique_c_file.h"
#include "tools/render/png_output.h"

namespace render_tool {
namespace {

using UniqueFile = wsse::UniqueCFile;

// Owns the libpng write and info structures.
class PngWriter {
public:
    // Null handlers select libpng's own, which print the message and jump.
    PngWriter() : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    // libpng accepts null structures here, so a half-built writer can be destroyed too.
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool Valid() const { return png_ != nullptr && info_ != nullptr; }
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

void ToRgb(const uint32_t* pixels, int32_t width, png_byte* rgb) {
    for (int32_t x = 0; x < width; ++x) {
        // The casts keep the low eight bits: 0xFF102030 becomes the bytes 0x10, 0x20, 0x30.
        rgb[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
        rgb[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
        rgb[3 * x + 2] = static_cast<png_byte>(pixels[x]);
    }
}

// libpng reports errors by longjmp, so nothing with a destructor may live in
// this frame between setjmp and the end: the row buffer comes from the caller.
bool WriteRows(PngWriter& writer, std::FILE* file, const wsse::PixelView& image, png_byte* row) {
    png_structp png = writer.Png();
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    // Alpha is always 255, so the picture is stored as RGB.
    png_set_IHDR(png, writer.Info(), static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, writer.Info());
    for (int32_t y = 0; y < image.height; ++y) {
        ToRgb(image.pixels + static_cast<std::size_t>(y) * image.width, image.width, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool WritePng(const wsse::PixelView& image, const std::string& path) {
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return false;
    UniqueFile file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    PngWriter writer;
    if (!writer.Valid()) return false;
    std::vector<png_byte> row(3 * static_cast<std::size_t>(image.width));
    if (!WriteRows(writer, file.get(), image, row.data())) return false;
    // Released first so that the file is closed just once. The result counts, because buffered
    // data may fail to reach a full disk only at this point.
    return std::fclose(file.release()) == 0;
}

}  // namespace render_tool
