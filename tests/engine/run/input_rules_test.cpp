/*
 * These table-driven tests fix which mouse, key and activation events end a run, ask for something
 * else or are ignored. The decision functions take plain values such as tick counts, flags and key
 * codes, so the rows need no window or message loop. State is carried between calls in two places:
 * the origin inside MouseTracker and the flag handed to TakeExit. The later groups compare the
 * main window's rules with those of the mirror windows, where the same flags lead to different
 * answers.
 */
#include "engine/run/input_rules.h"

#include <gtest/gtest.h>

#include <utility>

namespace wsse {
namespace {

// Stands for a key with no rule of its own, in both the main window and the mirror tables.
constexpr uint32_t kOtherKey = 0x41;  // 'A'

// The limit is inclusive: 1999 ms is still inside the grace period and 2000 ms is past it. The
// wrapped rows need an unsigned 32-bit difference: 0x3E7 - 0xFFFFFC18 is 999 + 1000 = 1999,
// whereas a plain comparison of the two counters would put now before start.
TEST(PastGracePeriod, CountsFromStartAcrossTickWrapAround) {
    struct Case { uint32_t now; uint32_t start; bool past; };
    const Case cases[] = {
        {1000, 1000, false},
        {2999, 1000, false},
        {3000, 1000, true},
        {0x000003E7, 0xFFFFFC18, false},  // 1999 ms, the counter wrapped in between
        {0x000007CF, 0xFFFFFFFF, true},   // 2000 ms across the wrap
    };
    for (const Case& c : cases) EXPECT_EQ(PastGracePeriod(c.now, c.start), c.past) << c.now << " - " << c.start;
}

// The limit applies to the squared distance and is exclusive: 25 stays, while (4, 4) gives 32 and
// ends. The last row moves by (-32868, 32567), whose squares add up to 2140914913, just below the
// largest signed 32-bit value.
TEST(MouseTracker, EndsOnlyBeyondFivePixelsFromTheFirstPosition) {
    struct Case { std::pair<int32_t, int32_t> to; bool ends; };
    const Case cases[] = {
        {{103, 204}, false},  // (3, 4) away: squared distance exactly 25
        {{100, 200}, false},
        {{95, 200}, false},
        {{106, 200}, true},   // 6 pixels along one axis
        {{100, 194}, true},
        {{104, 204}, true},   // 32
        {{-32768, 32767}, true},
    };
    for (const Case& c : cases) {
        // A new tracker for each row makes the move to (100, 200) the one that sets the origin.
        MouseTracker tracker;
        EXPECT_FALSE(tracker.Move(100, 200)) << "the first move only records";
        EXPECT_EQ(tracker.Move(c.to.first, c.to.second), c.ends) << c.to.first << ", " << c.to.second;
    }
}

TEST(MouseTracker, OriginStaysAtTheFirstMoveAndResetStartsOver) {
    MouseTracker tracker;
    tracker.Move(0, 0);
    EXPECT_FALSE(tracker.Move(5, 0));
    // Had the origin followed to (5, 0), this move would be 10 pixels long, squared 100, and would
    // end the run.
    EXPECT_FALSE(tracker.Move(-5, 0)) << "small moves must not walk the origin along";
    tracker.Reset();
    // This is far more than 5 pixels from the old origin (0, 0), so false shows that Reset forgot
    // it. The next move is (3, 4) from the new origin, exactly 25, and the last is (50, 50) away.
    EXPECT_FALSE(tracker.Move(50, 50));
    EXPECT_FALSE(tracker.Move(53, 54));
    EXPECT_TRUE(tracker.Move(0, 0));
}

// TakeExit sets the flag through its reference and returns true just for the call that changed it,
// so a second event that ends the run does not lead to a second quit message.
TEST(TakeExit, PostsTheQuitMessageOnce) {
    bool exiting = false;
    EXPECT_TRUE(TakeExit(exiting));
    EXPECT_TRUE(exiting);
    EXPECT_FALSE(TakeExit(exiting));
}

// The order of the tests matters. An open dialog wins over everything, even Escape; next, F1 and
// F2 make their requests, also under emulation, unless the run is exiting; what remains exits,
// except that emulation lets Escape alone do so.
TEST(MainWindowKeyAction, FunctionKeysRequestAndOtherKeysEndTheRun) {
    struct Case { uint32_t key; bool emulated; bool dialogOpen; bool exiting; KeyAction action; };
    const Case cases[] = {
        {kVirtualKeyF1, false, false, false, KeyAction::RequestSettings},
        {kVirtualKeyF2, false, false, false, KeyAction::RequestScreenshot},
        {kVirtualKeyF1, true, false, false, KeyAction::RequestSettings},
        {kVirtualKeyEscape, false, false, false, KeyAction::Exit},
        {kVirtualKeyEscape, true, false, false, KeyAction::Exit},
        {kOtherKey, false, false, false, KeyAction::Exit},
        {kOtherKey, true, false, false, KeyAction::Ignore},
        // Once exiting, F1 and F2 are ordinary keys; the exit itself is then a no-op (TakeExit).
        {kVirtualKeyF1, false, false, true, KeyAction::Exit},
        {kVirtualKeyF2, true, false, true, KeyAction::Ignore},
        // The dialog has the keyboard while it is open.
        {kVirtualKeyEscape, false, true, false, KeyAction::Ignore},
        {kVirtualKeyF1, false, true, false, KeyAction::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowKeyAction(c.key, c.emulated, c.dialogOpen, c.exiting), c.action)
            << std::hex << c.key << " emulated " << c.emulated << " dialog " << c.dialogOpen << " exiting " << c.exiting;
}

// Tracking and buttons part ways in interactive mode: the last row does not track movement, yet
// the middle button still exits.
TEST(MainWindowPointer, GraceEmulationAndDialogSilenceTheMouse) {
    struct Case { bool interactive, emulated, dialogOpen, pastGrace; bool tracks; ButtonAction middle; };
    const Case cases[] = {
        {false, false, false, true, true, ButtonAction::Exit},
        {false, false, false, false, false, ButtonAction::Ignore},
        {false, true, false, true, false, ButtonAction::Ignore},
        {false, false, true, true, false, ButtonAction::Ignore},
        {true, false, false, true, false, ButtonAction::Exit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainWindowTracksMouse(c.interactive, c.emulated, c.dialogOpen, c.pastGrace), c.tracks);
        EXPECT_EQ(MainWindowButtonAction(MouseButton::Middle, c.interactive, c.emulated, c.dialogOpen, c.pastGrace),
                  c.middle);
        // Without interactive mode the three buttons share one rule, so left and right are held to
        // the middle button's result. Interactive mode gives those two other meanings.
        if (!c.interactive) {
            EXPECT_EQ(MainWindowButtonAction(MouseButton::Left, false, c.emulated, c.dialogOpen, c.pastGrace), c.middle);
            EXPECT_EQ(MainWindowButtonAction(MouseButton::Right, false, c.emulated, c.dialogOpen, c.pastGrace), c.middle);
        }
    }
}

// Emulation and the dialog flag are both set here, and either would silence a click in the
// non-interactive case. The interactive check for left and right therefore has to come before them
// and before the grace period.
TEST(MainWindowPointer, InteractiveClicksSteerWithoutAnyOtherTest) {
    for (bool pastGrace : {false, true}) {
        EXPECT_EQ(MainWindowButtonAction(MouseButton::Left, true, true, true, pastGrace), ButtonAction::QueueClick);
        EXPECT_EQ(MainWindowButtonAction(MouseButton::Right, true, true, true, pastGrace),
                  ButtonAction::RequestInteractiveExit);
    }
}

TEST(ActivationEndsRun, OnlyLosingToAnotherProcessAfterTheGracePeriod) {
    // The one combination that ends the run. The cases below alter a copy of it, so a wrong result
    // points at the condition named in the row.
    const Activation toOtherApp{.emulated = false, .dialogOpen = false, .deactivating = true, .exiting = false,
                                .pastGrace = true, .otherWindowNull = false, .otherWindowSameProcess = false};
    EXPECT_TRUE(ActivationEndsRun(toOtherApp));

    // Lambdas without captures convert to this plain function pointer. The "to no window" row also
    // sets otherWindowSameProcess, which proves that a null window is decided first and that the
    // process flag is then disregarded.
    struct Case { const char* name; void (*change)(Activation&); bool ends; };
    const Case cases[] = {
        {"to no window", [](Activation& a) { a.otherWindowNull = true; a.otherWindowSameProcess = true; }, true},
        {"to this process", [](Activation& a) { a.otherWindowSameProcess = true; }, false},
        {"emulated", [](Activation& a) { a.emulated = true; }, false},
        {"dialog open", [](Activation& a) { a.dialogOpen = true; }, false},
        {"being activated", [](Activation& a) { a.deactivating = false; }, false},
        {"already exiting", [](Activation& a) { a.exiting = true; }, false},
        {"within grace", [](Activation& a) { a.pastGrace = false; }, false},
    };
    for (const Case& c : cases) {
        Activation a = toOtherApp;
        c.change(a);
        EXPECT_EQ(ActivationEndsRun(a), c.ends) << c.name;
    }
}

// Missing state is decided first and ends the run even within the grace period, though movement is
// not tracked then. With state present, the grace period holds back even Escape, which the main
// window's key rule does not do.
TEST(MirrorRules, WithoutStateAnyKeyOrClickQuitsAndEmulationKeepsOnlyEscape) {
    struct Case { bool hasState, emulated, pastGrace; bool escape, otherKey, button, tracks; };
    const Case cases[] = {
        {false, false, false, true, true, true, false},
        {true, true, true, true, false, false, false},
        {true, false, false, false, false, false, false},
        {true, false, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.hasState << " emulated " << c.emulated << " past " << c.pastGrace);
        EXPECT_EQ(MirrorKeyEndsRun(kVirtualKeyEscape, c.hasState, c.emulated, c.pastGrace), c.escape);
        EXPECT_EQ(MirrorKeyEndsRun(kOtherKey, c.hasState, c.emulated, c.pastGrace), c.otherKey);
        EXPECT_EQ(MirrorButtonEndsRun(c.hasState, c.emulated, c.pastGrace), c.button);
        EXPECT_EQ(MirrorTracksMouse(c.hasState, c.emulated, c.pastGrace), c.tracks);
    }
}

// In the main window one true flag is enough to keep the cursor visible; in a mirror both flags
// must be true.
TEST(CursorRules, VisibleOnlyWhenTheUserPointsOrWorksBeside) {
    EXPECT_TRUE(MainWindowHidesCursor(false, false, false));
    EXPECT_FALSE(MainWindowHidesCursor(true, false, false));
    EXPECT_FALSE(MainWindowHidesCursor(false, true, false));
    EXPECT_FALSE(MainWindowHidesCursor(false, false, true));
    EXPECT_TRUE(MirrorHidesCursor(false, true));
    EXPECT_TRUE(MirrorHidesCursor(true, false));
    EXPECT_FALSE(MirrorHidesCursor(true, true));
}

}  // namespace
}  // namespace wsse
