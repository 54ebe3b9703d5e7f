#pragma once
#include <cstdint>

#include "engine/settings/settings_store.h"

namespace fractal {

inline constexpr int32_t kMinZoomSpeed = 1;
inline constexpr int32_t kMaxZoomSpeed = 10;

// The content's two user settings.
struct FractalSettings {
    int32_t zoomSpeed = 8;       // kMinZoomSpeed..kMaxZoomSpeed; the flight's base factor is 1 - 0.006 * zoomSpeed
    int32_t colorStyleMode = 0;  // kAutoCycleMode, or a fixed style: its value + 1 (up to kMaxColorStyleMode)
};

inline constexpr const wchar_t* kZoomSpeedValue = L"ZoomSpeed";
inline constexpr const wchar_t* kColorStyleModeValue = L"ColorStyleMode";

// Reads both values; a value that cannot be read or lies outside its range
// gives the default (the stored value is left alone until the next save).
FractalSettings LoadFractalSettings(wsse::ISettingsStore& store);

// Writes ZoomSpeed, then ColorStyleMode, each as a signed 32-bit value.
void SaveFractalSettings(wsse::ISettingsStore& store, const FractalSettings& settings);

// Changes whenever either setting changes; a running flight restarts on a change.
int32_t SettingsSignature(const FractalSettings& settings);

}  // namespace fractal
