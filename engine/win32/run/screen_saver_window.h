#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "engine/run/input_rules.h"
#include "engine/run/monitor_layout.h"
#include "engine/run/power_policy.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/run/window.h"

namespace wsse {

// Input state of one mirror window, attached to it as its user data.
struct MirrorInputState {
    MouseTracker mouse;
    uint32_t startTick = 0;
    bool emulated = false;
};

// The full-screen window on the largest monitor, with a mirror window on each
// other monitor. Its message handler turns input into the flags the run loop
// reads, or into the quit message that ends the run.
class ScreenSaverWindow : public Window {
public:
    ~ScreenSaverWindow() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Lays out the monitors (real, or emulated when the count is above 0) and
    // creates the main window and the mirror windows; false when the main window fails.
    bool CreateScreenSaverWindows(HINSTANCE instance, int emulatedMonitorCount);
    // Copies the canvas, cropped to each mirror monitor's shape, to the mirror windows.
    void CopyToMirrors(HDC canvasDc, int renderWidth, int renderHeight) const;
    // After the settings dialog: the grace period and the mouse origins start over.
    void RestartGracePeriod();
    // Takes the main window and the mirror windows off the screen at once.
    void HideWindows() const;

    bool emulated = false;
    MouseTracker mouse;
    bool exiting = false;
    bool settingsRequested = false;
    bool interactive = false;
    bool interactiveExitRequested = false;
    bool clickPending = false;
    int32_t clickX = 0;
    int32_t clickY = 0;
    bool screenshotRequested = false;
    bool dialogOpen = false;
    bool settingsLocked = false;  // a password-protected saver never opens the dialog
    uint32_t startTick = 0;
    PowerReports power;         // what the power-setting notifications said last
    bool powerChanged = false;  // a notification came since the loop last looked
    std::vector<MonitorRect> monitors;
    std::vector<UniqueWindow> mirrorWindows;
    std::vector<MirrorInputState> mirrorStates;  // never reallocated while mirror windows exist
    int32_t primaryIndex = 0;

private:
    void CreateMirrorWindows(HINSTANCE instance);
    void Exit();
    void OnKey(WPARAM key);
    void OnMouseMove(LPARAM lParam);
    void OnButton(MouseButton button, LPARAM lParam);
    void OnActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    bool PastGrace() const;
};

LRESULT CALLBACK MirrorWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Windows locks the session only when a password-protected screen saver exits,
// so a dialog opened from the running saver (its links open a browser) would
// get around the lock.
bool ScreenSaverIsPasswordProtected();

// The monitors of the virtual screen in enumeration order (never empty).
std::vector<MonitorRect> EnumerateMonitors();

}  // namespace wsse
