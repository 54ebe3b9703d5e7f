#include "engine/settings/engine_settings.h"

#include <string>

namespace wsse {

namespace {

// A copy, so the caller's buffer may go away; written once at start, before any reader exists.
std::wstring& KeyPathStorage() {
    static std::wstring path = kDefaultSettingsKeyPath;
    return path;
}

bool ReadSettingBool(ISettingsStore& store, const wchar_t* name, bool fallback) {
    uint32_t word = 0;
    return store.ReadDword(name, word) ? word != 0 : fallback;
}

}  // namespace

const wchar_t* SettingsKeyPath() { return KeyPathStorage().c_str(); }

void SetSettingsKeyPath(const wchar_t* path) {
    if (path) KeyPathStorage() = path;
}

void LoadEngineSettings(ISettingsStore& store, EngineSettings& settings) {
    const EngineSettings defaults;
    settings.ForceCPU = ReadSettingBool(store, L"ForceCPU", defaults.ForceCPU);
    settings.ShowContent = ReadSettingBool(store, L"ShowContent", defaults.ShowContent);
    settings.ShowOverlay = ReadSettingBool(store, L"ShowOverlay", defaults.ShowOverlay);
    settings.ShowClock = ReadSettingBool(store, L"ShowClock", defaults.ShowClock);
    // Only the word the dialog writes turns it on: any other value keeps the display on.
    uint32_t word = 0;
    settings.FollowPowerPlan = store.ReadDword(L"FollowPowerPlan", word) && word == 1;
}

void WriteSettingBool(ISettingsStore& store, const wchar_t* name, bool value) {
    store.WriteDword(name, value ? 1u : 0u);
}

void WriteSettingInt(ISettingsStore& store, const wchar_t* name, int32_t value) {
    store.WriteDword(name, static_cast<uint32_t>(value));
}

}  // namespace wsse
