/*
 * Keeps the last state each power notification reported in the caller's PowerReports, and works
 * out from gathered inputs what the run holds and how fast it may go, with no state of its own.
 */
#include "engine/run/power_policy.h"

#include <algorithm>

namespace wsse {

namespace {

DisplayState DisplayStateFromWord(uint32_t word) {
    switch (word) {
    case 0: return DisplayState::Off;
    case 1: return DisplayState::On;
    case 2: return DisplayState::Dimmed;
    }
    return DisplayState::Unknown;
}

}  // namespace

void NotePowerSetting(PowerReports& reports, PowerSetting setting, uint32_t word) {
    switch (setting) {
    case PowerSetting::ConsoleDisplay: reports.console = DisplayStateFromWord(word); return;
    case PowerSetting::SessionDisplay: reports.session = DisplayStateFromWord(word); return;
    case PowerSetting::BatterySaver: reports.batterySaver = word != 0; return;
    }
}

DisplayState ShownDisplay(const PowerReports& reports) {
    // The list order is the precedence: with the console On and the session Dimmed, the second
    // pass matches and Dimmed wins.
    for (DisplayState state : {DisplayState::Off, DisplayState::Dimmed, DisplayState::On}) {
        if (reports.console == state || reports.session == state) return state;
    }
    return DisplayState::Unknown;
}

PowerDecision DecidePower(const PowerInputs& inputs) {
    PowerDecision decision;
    decision.holdDisplayAndSystem = !inputs.followPowerPlan;
    // Dimmed is still seen; an unreported state is taken as on, so a system
    // that never reports keeps rendering.
    decision.renderingPaused = inputs.display == DisplayState::Off;
    const int32_t workers = std::max<int32_t>(inputs.workerCount, 1);
    // Halving rounds down, so 5 workers become 2; the outer max keeps a single worker, where 1 / 2
    // is 0.
    decision.workerCount = inputs.batterySaver ? std::max<int32_t>(workers / 2, 1) : workers;
    decision.maxFrameStartsPerSecond = inputs.batterySaver ? kBatterySaverFrameStartsPerSecond : 0;
    return decision;
}

}  // namespace wsse
