#include <windows.h>

#include "engine/text/utf8.h"
#include "engine/win32/graphics/png_writer.h"
#include "tools/render/png_output.h"

namespace render_tool {

// The screen saver's own PNG writer, so posters and screenshots come out alike.
bool WritePng(const wsse::PixelView& image, const std::string& path) {
    std::wstring widePath = wsse::Utf8ToWide(path);
    return wsse::SavePng(image, widePath.c_str());
}

}  // namespace render_tool
