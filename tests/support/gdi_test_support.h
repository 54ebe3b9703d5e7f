#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/settings/engine_settings.h"
#include "engine/win32/graphics/dib_surface.h"

namespace fractal::testing_support {

// GDI leaves the alpha byte of the DIB pixels it draws at 0: compare colours only.
inline uint32_t ColourOf(uint32_t pixel) { return pixel & 0xFFFFFFu; }

inline uint32_t PixelAt(const wsse::DibSurface& surface, int x, int y) {
    return surface.Pixels()[static_cast<size_t>(y) * surface.Width() + x];
}

inline void FillSurface(wsse::DibSurface& surface, uint32_t color, int left = 0, int top = 0, int right = -1,
                        int bottom = -1) {
    if (right < 0) right = surface.Width();
    if (bottom < 0) bottom = surface.Height();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) surface.Pixels()[static_cast<size_t>(y) * surface.Width() + x] = color;
}

// Share of pixels that are not black.
inline double LitShare(const uint32_t* pixels, int width, int height) {
    size_t lit = 0;
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) lit += ColourOf(pixels[i]) != 0;
    return count ? static_cast<double>(lit) / count : 0.0;
}

inline bool ChannelsNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = (actual >> shift) & 0xFF;
        const int e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance) return false;
    }
    return true;
}

// Points the process's settings store at a scratch key for the test's life and
// removes that key before and after, so the user's real settings are never touched.
class ScratchSettingsKey {
public:
    ScratchSettingsKey() : previous_(wsse::SettingsKeyPath()) {
        wsse::SetSettingsKeyPath(kPath);
        Clear();
    }
    ~ScratchSettingsKey() {
        Clear();
        wsse::SetSettingsKeyPath(previous_.c_str());
    }
    ScratchSettingsKey(const ScratchSettingsKey&) = delete;
    ScratchSettingsKey& operator=(const ScratchSettingsKey&) = delete;

    static void Clear() { RegDeleteTreeW(HKEY_CURRENT_USER, kPath); }

    static constexpr const wchar_t* kPath = L"Software\\OrbelleTests\\FractalContent";

private:
    std::wstring previous_;
};

}  // namespace fractal::testing_support
