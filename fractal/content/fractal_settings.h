#pragma once
#include <cstdint>

#include "engine/settings/settings_store.h"

namespace fractal {

inline constexpr int32_t kMinZoomSpeed = 1;
inline constexpr int32_t kMaxZoomSpeed = 10;

// The content's user settings.
struct FractalSettings {
    int32_t zoomSpeed = 8;       // kMinZoomSpeed..kMaxZoomSpeed; the flight's base factor is 1 - 0.006 * zoomSpeed
    int32_t colorStyleMode = 0;  // kAutoCycleMode, or a fixed style: its value + 1 (up to kMaxColorStyleMode)
    bool deepDives = false;      // a route that ends may dive on toward a minibrot past the precision of doubles
};

inline constexpr const wchar_t* kZoomSpeedValue = L"ZoomSpeed";
inline constexpr const wchar_t* kColorStyleModeValue = L"ColorStyleMode";
inline constexpr const wchar_t* kDeepDivesValue = L"DeepDives";

// Reads the three values; a value that cannot be read or lies outside its
// range gives the default (the stored value is left alone until the next
// save). DeepDives is on only when it holds exactly 1.
FractalSettings LoadFractalSettings(wsse::ISettingsStore& store);

// Writes ZoomSpeed, then ColorStyleMode, each as a signed 32-bit value, then
// DeepDives as 1 or 0.
void SaveFractalSettings(wsse::ISettingsStore& store, const FractalSettings& settings);

// Changes whenever any setting changes; a running flight restarts on a change.
// With deep dives off it is zoomSpeed * 100 + colorStyleMode.
int32_t SettingsSignature(const FractalSettings& settings);

}  // namespace fractal
