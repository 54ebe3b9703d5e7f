/*
 * These tests cover the power policy in two stages. Notification words are first gathered into
 * PowerReports, from which ShownDisplay derives a single display state; DecidePower then turns
 * such a state, together with the battery saver flag, the power plan choice and a worker count,
 * into what the run may do. The stages are tested apart, so the decision table feeds display
 * states directly instead of going through notifications.
 */
#include "engine/run/power_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace wsse {
namespace {

// The outputs depend on separate inputs: hold is the opposite of followPowerPlan, the pause comes
// from DisplayState::Off alone, and the battery saver sets the worker count and start limit. With
// the saver on, 7 workers become 3, and 1 would become 0 but is raised to 1. A limit of 0 goes
// with full speed, so it must not be read as no starts at all.
TEST(PowerPolicy, DecisionTable) {
    struct Case {
        PowerInputs in;
        bool hold;
        bool paused;
        int32_t workers;
        int32_t maxStarts;
    };
    const Case cases[] = {
        // The default: everything held, full speed, whatever the display says.
        {{false, DisplayState::Unknown, false, 6}, true, false, 6, 0},
        {{false, DisplayState::On, false, 6}, true, false, 6, 0},
        {{false, DisplayState::Dimmed, false, 6}, true, false, 6, 0},
        {{false, DisplayState::Off, false, 6}, true, true, 6, 0},
        // Following the power plan holds nothing; the display's state still decides the pause.
        {{true, DisplayState::On, false, 6}, false, false, 6, 0},
        {{true, DisplayState::Dimmed, false, 6}, false, false, 6, 0},
        {{true, DisplayState::Off, false, 6}, false, true, 6, 0},
        // Battery saver: half the workers (rounded down, one at least), fifteen starts a second.
        {{false, DisplayState::On, true, 6}, true, false, 3, 15},
        {{true, DisplayState::On, true, 7}, false, false, 3, 15},
        {{false, DisplayState::On, true, 2}, true, false, 1, 15},
        {{false, DisplayState::On, true, 1}, true, false, 1, 15},
        {{false, DisplayState::Off, true, 4}, true, true, 2, 15},
        // A count of none never leaves the content without a worker.
        {{false, DisplayState::On, false, 0}, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        const PowerDecision d = DecidePower(c.in);
        // DisplayState is cast because a scoped enum has no stream output of its own.
        SCOPED_TRACE(::testing::Message() << "follow " << c.in.followPowerPlan << " display "
                                          << static_cast<int>(c.in.display) << " saver " << c.in.batterySaver
                                          << " workers " << c.in.workerCount);
        EXPECT_EQ(d.holdDisplayAndSystem, c.hold);
        EXPECT_EQ(d.renderingPaused, c.paused);
        EXPECT_EQ(d.workerCount, c.workers);
        EXPECT_EQ(d.maxFrameStartsPerSecond, c.maxStarts);
    }
}

// The notifications' words, in the order they arrive, and the display the user sees after them.
TEST(PowerPolicy, NotificationsMakeTheShownDisplay) {
    using S = PowerSetting;
    using D = DisplayState;
    // One notification: which setting it reports and the raw word that came with it.
    struct Note { S setting; uint32_t word; };
    struct Case {
        const char* name;
        std::vector<Note> notes;
        D shown;
        bool batterySaver;
    };
    // For a display, 0 means off, 1 on and 2 dimmed; 7 leaves the state Unknown. Console and
    // session are remembered separately and the darker one wins, while a newer word from the same
    // source replaces the older one. A source that has not reported does not hide the other, as
    // "session alone" shows.
    const Case cases[] = {
        {"nothing reported", {}, D::Unknown, false},
        {"console on", {{S::ConsoleDisplay, 1}}, D::On, false},
        {"console off", {{S::ConsoleDisplay, 0}}, D::Off, false},
        {"console dimmed", {{S::ConsoleDisplay, 2}}, D::Dimmed, false},
        {"an unknown word", {{S::ConsoleDisplay, 7}}, D::Unknown, false},
        {"off, then on again", {{S::ConsoleDisplay, 0}, {S::ConsoleDisplay, 1}}, D::On, false},
        {"session off beats console on", {{S::ConsoleDisplay, 1}, {S::SessionDisplay, 0}}, D::Off, false},
        {"console off beats session on", {{S::SessionDisplay, 1}, {S::ConsoleDisplay, 0}}, D::Off, false},
        {"dimmed beats on", {{S::SessionDisplay, 1}, {S::ConsoleDisplay, 2}}, D::Dimmed, false},
        {"session alone", {{S::SessionDisplay, 1}}, D::On, false},
        {"battery saver on", {{S::BatterySaver, 1}}, D::Unknown, true},
        {"battery saver on, then off", {{S::BatterySaver, 1}, {S::BatterySaver, 0}}, D::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reports start afresh for each case and gather its notes in order, so the empty case
        // also checks the initial values.
        PowerReports reports;
        for (const Note& note : c.notes) NotePowerSetting(reports, note.setting, note.word);
        EXPECT_EQ(ShownDisplay(reports), c.shown);
        EXPECT_EQ(reports.batterySaver, c.batterySaver);
    }
}

}  // namespace
}  // namespace wsse
