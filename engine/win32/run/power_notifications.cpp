/*
 * Subscribes a window to three system power settings and turns the broadcasts that follow into
 * entries of a PowerReports. Register attaches the window to the settings, and NotePowerBroadcast
 * later compares a broadcast's GUID with the same three. Both directions go through
 * PowerSettingGuid, so a setting is registered and recognised by the same identifier. The object
 * holds the registrations, while the reports belong to the caller.
 */
#include "engine/win32/run/power_notifications.h"

namespace wsse {

namespace {

// The power setting identifiers as documented; not every header declares the
// battery saver's.
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kSessionDisplayStatus = {0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
constexpr GUID kPowerSavingStatus = {0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};

constexpr PowerSetting kSettings[] = {PowerSetting::ConsoleDisplay, PowerSetting::SessionDisplay,
                                      PowerSetting::BatterySaver};

UniquePowerNotify RegisterFor(HWND window, PowerSetting setting) {
    // The system sends each setting's current value at once after registering.
    return UniquePowerNotify(RegisterPowerSettingNotification(window, &PowerSettingGuid(setting),
                                                              DEVICE_NOTIFY_WINDOW_HANDLE));
}

}  // namespace

const GUID& PowerSettingGuid(PowerSetting setting) {
    switch (setting) {
    case PowerSetting::ConsoleDisplay: return kConsoleDisplayState;
    case PowerSetting::SessionDisplay: return kSessionDisplayStatus;
    // Leaves by break so that the function returns a valid reference on every path, even for a
    // value outside the enumeration.
    case PowerSetting::BatterySaver: break;
    }
    return kPowerSavingStatus;
}

void PowerNotifications::Register(HWND window) {
    console_ = RegisterFor(window, PowerSetting::ConsoleDisplay);
    session_ = RegisterFor(window, PowerSetting::SessionDisplay);
    batterySaver_ = RegisterFor(window, PowerSetting::BatterySaver);
}

bool NotePowerBroadcast(const POWERBROADCAST_SETTING& setting, PowerReports& reports) {
    // Data is a variable-length tail of the structure, so its length is checked before a DWORD is
    // copied out of it.
    if (setting.DataLength < sizeof(DWORD)) return false;
    for (PowerSetting known : kSettings) {
        if (!IsEqualGUID(setting.PowerSetting, PowerSettingGuid(known))) continue;
        DWORD word = 0;
        CopyMemory(&word, setting.Data, sizeof(word));
        NotePowerSetting(reports, known, word);
        return true;
    }
    return false;
}

}  // namespace wsse
