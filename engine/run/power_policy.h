#pragma once
#include <cstdint>

namespace wsse {

// What the system reports about the display, as plain state. A state the
// system has not reported (yet) counts as on.
enum class DisplayState { On, Off, Dimmed, Unknown };

// The power settings the run is told about, and what each last said.
enum class PowerSetting { ConsoleDisplay, SessionDisplay, BatterySaver };
struct PowerReports {
    DisplayState console = DisplayState::Unknown;
    DisplayState session = DisplayState::Unknown;
    bool batterySaver = false;
};

// Notes one notification's word: a display's 0 off, 1 on, 2 dimmed (any other
// word unknown); battery saver on for any word but 0.
void NotePowerSetting(PowerReports& reports, PowerSetting setting, uint32_t word);

// The display as the user sees it: off when the console's or the session's is
// off, else dimmed when either is dimmed, else on when either is on.
DisplayState ShownDisplay(const PowerReports& reports);

// The power state the full-screen run follows, gathered from the system's
// notifications.
struct PowerInputs {
    bool followPowerPlan = false;  // the user lets the display turn off and the computer sleep
    DisplayState display = DisplayState::Unknown;
    bool batterySaver = false;
    int32_t workerCount = 1;       // the render workers of a normal run
};

// What the run holds and how hard it works.
struct PowerDecision {
    bool holdDisplayAndSystem = true;  // ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED, else nothing held
    bool renderingPaused = false;      // no frame starts: nobody sees them
    int32_t workerCount = 1;
    int32_t maxFrameStartsPerSecond = 0;  // 0: the pacer's own rate
};

inline constexpr int32_t kBatterySaverFrameStartsPerSecond = 15;

// The one rule: the display is kept on unless the user follows the power plan;
// a display that is off is not rendered for; battery saver halves the workers
// (one at least) and the frame starts.
PowerDecision DecidePower(const PowerInputs& inputs);

}  // namespace wsse
