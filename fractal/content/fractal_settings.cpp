/*
 * Moves the flight's three user settings between a settings store and a FractalSettings, and folds
 * them into one number for change detection. Loading judges each value by itself, so one bad entry
 * leaves the other two intact. Saving does no range check; limits are applied when the values are
 * next loaded.
 */
#include "fractal/content/fractal_settings.h"

#include "fractal/frame/color_style.h"

namespace fractal {

namespace {

// Registry words are compared as signed, so a stored 0xFFFFFFFF is -1, not huge.
int32_t ReadInRange(wsse::ISettingsStore& store, const wchar_t* name, int32_t low, int32_t high,
                    int32_t fallback) {
    uint32_t word = 0;
    if (!store.ReadDword(name, word)) return fallback;
    int32_t value = static_cast<int32_t>(word);
    // An out-of-range value is replaced, not clamped: a stored zoom speed of 11 loads as 8, not
    // 10.
    return value < low || value > high ? fallback : value;
}

}  // namespace

FractalSettings LoadFractalSettings(wsse::ISettingsStore& store) {
    const FractalSettings defaults;
    FractalSettings settings;
    settings.zoomSpeed = ReadInRange(store, kZoomSpeedValue, kMinZoomSpeed, kMaxZoomSpeed, defaults.zoomSpeed);
    settings.colorStyleMode = ReadInRange(store, kColorStyleModeValue, kAutoCycleMode, kMaxColorStyleMode,
                                          defaults.colorStyleMode);
    settings.deepDives = ReadInRange(store, kDeepDivesValue, 0, 1, 0) == 1;
    return settings;
}

void SaveFractalSettings(wsse::ISettingsStore& store, const FractalSettings& settings) {
    store.WriteDword(kZoomSpeedValue, static_cast<uint32_t>(settings.zoomSpeed));
    store.WriteDword(kColorStyleModeValue, static_cast<uint32_t>(settings.colorStyleMode));
    store.WriteDword(kDeepDivesValue, settings.deepDives ? 1u : 0u);
}

int32_t SettingsSignature(const FractalSettings& settings) {
    // Speed 8, style mode 0 and dives on give 10800. The sums stay distinct only while style modes
    // span fewer than 100 values and the first two terms span less than 10000.
    return settings.zoomSpeed * 100 + settings.colorStyleMode + (settings.deepDives ? 10000 : 0);
}

}  // namespace fractal
