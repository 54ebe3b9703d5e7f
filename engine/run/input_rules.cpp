/*
 * Decides what input does to a full-screen run, as plain functions of the state the caller passes
 * in. The window code asks here and carries out the answer itself. Only MouseTracker and the flag
 * given to TakeExit keep anything between calls. The main window and the mirror windows have
 * separate rules.
 */
#include "engine/run/input_rules.h"

namespace wsse {

bool PastGracePeriod(uint32_t nowTick, uint32_t startTick) {
    // The subtraction stays right across a wrap: from 0xFFFFFF00 to 0x00000700 it gives 0x800,
    // 2048 ms, which is past the period.
    return static_cast<uint32_t>(nowTick - startTick) >= kGracePeriodMs;
}

bool MouseTracker::Move(int32_t x, int32_t y) {
    if (!originSet) {
        originX = x;
        originY = y;
        originSet = true;
        return false;
    }
    // Widened before subtracting, so the difference cannot overflow. A move of (3, 4) gives 25 and
    // does not yet end the run; (4, 4) gives 32 and does.
    const int64_t dx = int64_t{x} - originX;
    const int64_t dy = int64_t{y} - originY;
    return dx * dx + dy * dy > kMouseThresholdSquared;
}

bool TakeExit(bool& exiting) {
    if (exiting) return false;
    exiting = true;
    return true;
}

KeyAction MainWindowKeyAction(uint32_t virtualKey, bool emulated, bool dialogOpen, bool exiting) {
    if (dialogOpen) return KeyAction::Ignore;
    // Once exiting, F1 and F2 lose their special meaning and fall through to the rules for
    // ordinary keys.
    if (!exiting && virtualKey == kVirtualKeyF1) return KeyAction::RequestSettings;
    if (!exiting && virtualKey == kVirtualKeyF2) return KeyAction::RequestScreenshot;
    if (virtualKey == kVirtualKeyEscape) return KeyAction::Exit;
    // Emulated monitors share the desktop with other work, so only Escape may end them.
    return emulated ? KeyAction::Ignore : KeyAction::Exit;
}

bool MainWindowTracksMouse(bool interactive, bool emulated, bool dialogOpen, bool pastGrace) {
    return !interactive && !emulated && !dialogOpen && pastGrace;
}

ButtonAction MainWindowButtonAction(MouseButton button, bool interactive, bool emulated, bool dialogOpen,
                                    bool pastGrace) {
    // Interactive left and right clicks are answered before the grace period, emulation and dialog
    // are looked at; a middle click still obeys them.
    if (interactive && button == MouseButton::Left) return ButtonAction::QueueClick;
    if (interactive && button == MouseButton::Right) return ButtonAction::RequestInteractiveExit;
    return !emulated && !dialogOpen && pastGrace ? ButtonAction::Exit : ButtonAction::Ignore;
}

bool ActivationEndsRun(const Activation& a) {
    if (a.emulated || a.dialogOpen || !a.deactivating || a.exiting || !a.pastGrace) return false;
    // With no other window named, the activation is taken to have gone to another application.
    return a.otherWindowNull || !a.otherWindowSameProcess;
}

bool MainWindowHidesCursor(bool emulated, bool dialogOpen, bool interactive) {
    return !emulated && !dialogOpen && !interactive;
}

bool MirrorKeyEndsRun(uint32_t virtualKey, bool hasState, bool emulated, bool pastGrace) {
    if (!hasState) return true;
    if (emulated) return virtualKey == kVirtualKeyEscape;
    return pastGrace;
}

bool MirrorButtonEndsRun(bool hasState, bool emulated, bool pastGrace) {
    if (!hasState) return true;
    return !emulated && pastGrace;
}

bool MirrorTracksMouse(bool hasState, bool emulated, bool pastGrace) {
    return hasState && !emulated && pastGrace;
}

bool MirrorHidesCursor(bool hasState, bool emulated) { return !(hasState && emulated); }

}  // namespace wsse
