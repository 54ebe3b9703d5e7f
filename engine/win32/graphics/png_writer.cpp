#include "engine/win32/graphics/png_writer.h"

#include <windows.h>
// GDI+'s headers use min/max unqualified.
#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <cwchar>
#include <mutex>
#include <vector>

#include "engine/win32/system/handle.h"
#include "engine/win32/system/system_library.h"

namespace wsse {

namespace {

namespace flat = Gdiplus::DllExports;

struct GdiplusFunctions {
    decltype(&Gdiplus::GdiplusStartup) startup;
    decltype(&flat::GdipGetImageEncodersSize) getImageEncodersSize;
    decltype(&flat::GdipGetImageEncoders) getImageEncoders;
    decltype(&flat::GdipCreateBitmapFromScan0) createBitmapFromScan0;
    decltype(&flat::GdipSaveImageToFile) saveImageToFile;
    decltype(&flat::GdipDisposeImage) disposeImage;
};

const GdiplusFunctions* GdiplusLibrary() {
    return LoadSystemFunctions<GdiplusFunctions>(L"gdiplus.dll", [](SystemModule& m, GdiplusFunctions& f) {
        m.Find(f.startup, "GdiplusStartup")
            .Find(f.getImageEncodersSize, "GdipGetImageEncodersSize")
            .Find(f.getImageEncoders, "GdipGetImageEncoders")
            .Find(f.createBitmapFromScan0, "GdipCreateBitmapFromScan0")
            .Find(f.saveImageToFile, "GdipSaveImageToFile")
            .Find(f.disposeImage, "GdipDisposeImage");
    });
}

// A GDI+ image (here a bitmap over the caller's pixels, which it does not own).
// An image exists only when the functions were found.
struct GdiplusImageTraits {
    using Handle = Gdiplus::GpImage*;
    static Gdiplus::GpImage* Invalid() { return nullptr; }
    static void Close(Gdiplus::GpImage* image) { GdiplusLibrary()->disposeImage(image); }
};
using UniqueGdiplusImage = Unique<GdiplusImageTraits>;

// GDI+ starts with the first picture and stays started for the rest of the
// process: shutting it down from a static destructor, when other modules may
// already be gone, is not safe, and the system frees it with the process.
bool StartGdiplus(const GdiplusFunctions& gdiplus) {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [&] {
        Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback
        ULONG_PTR token = 0;
        started = gdiplus.startup(&token, &input, nullptr) == Gdiplus::Ok;
    });
    return started;
}

bool FindPngEncoder(const GdiplusFunctions& gdiplus, CLSID& clsid) {
    UINT count = 0, size = 0;
    if (gdiplus.getImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    std::vector<unsigned char> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (gdiplus.getImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType && std::wcscmp(encoders[i].MimeType, L"image/png") == 0) {
            clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

bool SavePng(const wsse::PixelView& pixels, const wchar_t* path) {
    if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0 || !path) return false;
    const GdiplusFunctions* gdiplus = GdiplusLibrary();
    if (!gdiplus || !StartGdiplus(*gdiplus)) return false;
    CLSID png{};
    if (!FindPngEncoder(*gdiplus, png)) return false;

    Gdiplus::GpBitmap* created = nullptr;
    Gdiplus::GpStatus status = gdiplus->createBitmapFromScan0(
        pixels.width, pixels.height, pixels.width * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(pixels.pixels),
        &created);
    UniqueGdiplusImage bitmap(created);
    if (status != Gdiplus::Ok || !bitmap) return false;
    return gdiplus->saveImageToFile(bitmap.Get(), path, &png, nullptr) == Gdiplus::Ok;
}

bool SavePng(const Canvas& canvas, const wchar_t* path) { return SavePng(canvas.View(), path); }

}  // namespace wsse
