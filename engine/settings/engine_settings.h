#pragma once
#include <cstdint>

#include "engine/settings/settings_store.h"

namespace wsse {

// The engine's user choices. The defaults here are also what a missing or unreadable value reads as.
struct EngineSettings {
    bool ForceCPU = false;
    bool ShowContent = true;
    bool ShowOverlay = true;
    bool ShowClock = true;
    bool FollowPowerPlan = false;  // let the display turn off and the computer sleep while the saver runs
};

// The key under HKEY_CURRENT_USER used when the product configures none.
inline constexpr const wchar_t* kDefaultSettingsKeyPath = L"Software\\ScreenSaver";

// The process-wide key path that every settings store opens.
const wchar_t* SettingsKeyPath();

// Replaces the key path with a copy of path; null keeps the current one. Called once at start,
// before any store is opened.
void SetSettingsKeyPath(const wchar_t* path);

// Reads all settings, in the order ForceCPU, ShowContent, ShowOverlay, ShowClock, FollowPowerPlan. A
// value that cannot be read takes its default; a readable one is true exactly when its word is
// non-zero, except FollowPowerPlan, which gives up keeping the display on only for the word 1.
void LoadEngineSettings(ISettingsStore& store, EngineSettings& settings);

// Stores a boolean as the word 1 or 0.
void WriteSettingBool(ISettingsStore& store, const wchar_t* name, bool value);

// Stores the two's-complement bits of value.
void WriteSettingInt(ISettingsStore& store, const wchar_t* name, int32_t value);

}  // namespace wsse
