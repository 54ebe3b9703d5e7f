#pragma once
#include <windows.h>

#include "engine/run/power_policy.h"
#include "engine/win32/system/handle.h"

namespace wsse {

// The window's registrations for the power settings the full-screen run
// follows: the console's display, the session's display and battery saver.
// Each is unregistered when this goes.
class PowerNotifications {
public:
    // Registers what it can; a setting the system does not know stays
    // unreported (the display then counts as on, battery saver as off).
    void Register(HWND window);

private:
    UniquePowerNotify console_;
    UniquePowerNotify session_;
    UniquePowerNotify batterySaver_;
};

// Notes what a PBT_POWERSETTINGCHANGE's setting says in reports; false when it
// is none of the three settings or carries no DWORD.
bool NotePowerBroadcast(const POWERBROADCAST_SETTING& setting, PowerReports& reports);

// The setting's identifier, for senders of notifications (tests).
const GUID& PowerSettingGuid(PowerSetting setting);

}  // namespace wsse
