#pragma once
#include <cstdint>

#include "engine/text/text_table.h"
#include "engine/text/ui_language.h"

namespace wsse {

// Keys of the engine's texts. Texts with placeholders are printf-style formats for FormatText.
enum UiTextKey : int32_t {
    AdminRequired = 0,
    InstallFailed = 1,           // %lu: Win32 error code
    InstallDone = 2,             // %s: product name
    UninstallConfirm = 3,        // %s: product name
    UninstalledAfterReboot = 4,  // %s: product name
    UninstallDone = 5,           // %s: product name
    ReplacePrompt = 6,           // %s v%s: installed edition and its version; %s: this edition
    ReplaceCommand = 7,          // %s: installed edition; %s: this edition
    ReinstallPrompt = 8,         // %s: installed version
    ReinstallCommand = 9,
    UpgradePrompt = 10,          // %s: installed version
    UpgradeCommand = 11,
    DowngradePrompt = 12,        // %s: installed version
    DowngradeCommand = 13,
    ChooseAction = 14,
    InstallCommand = 15,
    PreviewCommand = 16,
    UninstallCommand = 17,
    SettingsTitle = 18,          // %s: product name
    RenderingGroup = 19,
    ForceCpuLabel = 20,
    DisplayGroup = 21,
    ShowInfoLabel = 22,
    ShowClockLabel = 23,
    ShowContentLabel = 24,
    UpdateGroup = 25,
    CheckUpdatesButton = 26,
    OkButton = 27,
    CancelButton = 28,
    UpdateChecking = 29,
    UpdateAvailable = 30,        // %s: version of the release
    UpdateDownload = 31,
    UpdateLatest = 32,
    UpdateFailed = 33,
    SettingsHint = 34,
    UsagePercentReal = 35,       // %.0f: a double percentage
    UsagePercentInt = 36,        // %d: an integer percentage
    UnknownCpu = 37,
    UnknownGpu = 38,
    CreditLine = 39,             // link-control markup, not a format
    SupportLine = 40,
    UninstallFailed = 41,        // %s: product name; %lu: Win32 error code
    ElevationCancelled = 42,
    ElevatedPartFailed = 43,     // %08lX: the elevated copy's exit code
    StartedAsOtherUser = 44,     // %s: product name
    ScreenSaverSettingFailed = 45,  // %lu: Win32 error code
    FollowPowerPlanLabel = 46,
    BatterySaverStatus = 47,     // appended to the overlay's status line while battery saver is on
};

constexpr int32_t kUiTextKeyCount = 48;

// The shipped texts, one row per UiTextKey with a column per UiLanguage. Command-link captions
// (the *Command keys) hold the link's title, a line break, then its note. An entry may be null in
// principle; lookups then fall back to English (LookUpText).
extern TextTable<kUiTextKeyCount> UiText;

// The text of key in CurrentUiLanguage(). Never null: a key that is no UiTextKey gives the empty string.
const wchar_t* GetUiText(int32_t key);

}  // namespace wsse
