/*
 * Builds the paths for screenshots and saves the current canvas as a PNG under the name the
 * content supplies.
 */
#include "engine/win32/run/screenshot_files.h"

#include <windows.h>

#include "engine/text/text_format.h"
#include "engine/win32/graphics/png_writer.h"

namespace wsse {

bool DefaultScreenshotFolder(const wchar_t* productName, wchar_t* folder, int capacity) {
    wchar_t profile[kPathCapacity] = {};
    DWORD length = GetEnvironmentVariableW(L"USERPROFILE", profile, kPathCapacity);
    // The call returns 0 on failure and the size it needs when the buffer is too small, so a
    // length at or above the capacity means profile holds no usable path.
    if (length == 0 || length >= static_cast<DWORD>(kPathCapacity)) return false;
    wchar_t productFolder[kPathCapacity] = {};
    FormatInto(productFolder, kPathCapacity, L"%s\\%s", {profile, productName});
    // CreateDirectoryW makes one level at a time, so the product folder comes before the one
    // inside it. The results are ignored because an existing folder is reported as a failure too.
    CreateDirectoryW(productFolder, nullptr);
    FormatInto(folder, capacity, L"%s\\screenshot", {productFolder});
    CreateDirectoryW(folder, nullptr);
    return true;
}

void TimedScreenshotPath(const wchar_t* folder, int number, wchar_t* path, int capacity) {
    FormatInto(path, capacity, L"%s\\fractal_%04d.png", {folder, number});
}

bool SaveNamedScreenshot(const wchar_t* productName, IScreenSaverContent& content) {
    wchar_t folder[kPathCapacity] = {};
    if (!DefaultScreenshotFolder(productName, folder, kPathCapacity)) return false;
    wchar_t name[kPathCapacity] = {};
    content.GetScreenshotName(name, kPathCapacity);
    wchar_t path[kPathCapacity] = {};
    FormatInto(path, kPathCapacity, L"%s\\%s.png", {folder, name});
    const Canvas* canvas = content.GetCanvas();
    // Content without a canvas gives false, and SavePng is not called.
    return canvas && SavePng(*canvas, path);
}

}  // namespace wsse
