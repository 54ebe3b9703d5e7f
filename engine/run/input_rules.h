#pragma once
#include <cstdint>

namespace wsse {

// Input that comes with the saver's own start (the mouse settling, focus changes) must not end the run.
constexpr uint32_t kGracePeriodMs = 2000;
// Squared distance from the first mouse position that a move must exceed to end the run (5 pixels).
constexpr int32_t kMouseThresholdSquared = 25;

// Virtual-key codes the rules look at, as Windows numbers them.
constexpr uint32_t kVirtualKeyEscape = 0x1B;
constexpr uint32_t kVirtualKeyF1 = 0x70;
constexpr uint32_t kVirtualKeyF2 = 0x71;

// True once the grace period since startTick is over; tick counts wrap after 49.7 days, so the
// difference is taken in unsigned 32-bit arithmetic.
bool PastGracePeriod(uint32_t nowTick, uint32_t startTick);

// The mouse origin of one window: the first position seen after the grace period.
struct MouseTracker {
    int32_t originX = 0;
    int32_t originY = 0;
    bool originSet = false;

    // True when this move ends the run; the first move only records the origin.
    bool Move(int32_t x, int32_t y);
    // Forget the origin, so the next move records a new one (after the settings dialog).
    void Reset() { originSet = false; }
};

// "Exit" posts the quit message only once per window: true when the caller should post it now.
bool TakeExit(bool& exiting);

enum class KeyAction { Ignore, Exit, RequestSettings, RequestScreenshot };

// A key pressed on the full-screen window. Keys have no grace period.
KeyAction MainWindowKeyAction(uint32_t virtualKey, bool emulated, bool dialogOpen, bool exiting);

// The full-screen window watches mouse motion only in these states; the tracker then decides.
bool MainWindowTracksMouse(bool interactive, bool emulated, bool dialogOpen, bool pastGrace);

enum class MouseButton { Left, Right, Middle };
enum class ButtonAction { Ignore, Exit, QueueClick, RequestInteractiveExit };

// A mouse button pressed on the full-screen window. In interactive mode left clicks steer and a
// right click asks to leave; otherwise every button is an ordinary end-of-run input.
ButtonAction MainWindowButtonAction(MouseButton button, bool interactive, bool emulated, bool dialogOpen,
                                    bool pastGrace);

// The full-screen window losing activation. Switching to another window of this process (the
// settings dialog, a mirror window) keeps the run going; another application ends it.
struct Activation {
    bool emulated;
    bool dialogOpen;
    bool deactivating;
    bool exiting;
    bool pastGrace;
    bool otherWindowNull;
    bool otherWindowSameProcess;
};
bool ActivationEndsRun(const Activation& activation);

// The full-screen window hides the cursor unless the user is meant to point with it.
bool MainWindowHidesCursor(bool emulated, bool dialogOpen, bool interactive);

// Mirror windows: hasState is false when the window has no input state attached, in which case
// any key or click ends the run. They know nothing of the dialog or of interactive mode.
bool MirrorKeyEndsRun(uint32_t virtualKey, bool hasState, bool emulated, bool pastGrace);
bool MirrorButtonEndsRun(bool hasState, bool emulated, bool pastGrace);
bool MirrorTracksMouse(bool hasState, bool emulated, bool pastGrace);
bool MirrorHidesCursor(bool hasState, bool emulated);

}  // namespace wsse
