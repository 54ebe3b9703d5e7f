/*
 * Creates the full-screen main window and its mirror windows, then turns their input into a quit
 * message or into flags for the run loop. CreateScreenSaverWindows lays out the monitors and picks
 * one for the main window; the others get mirrors, which receive copies of the canvas. Messages of
 * the main window go through HandleMessage to small handlers that gather the window's state and
 * ask a rule function what to do. Mirrors have their own window procedure and input state, so the
 * start tick and the mouse tracking exist on both sides and are restarted together.
 */
#include "engine/win32/run/screen_saver_window.h"

#include <windowsx.h>

#include "engine/win32/run/power_notifications.h"
#include "engine/win32/system/handle.h"

namespace wsse {

namespace {

constexpr wchar_t kMainClass[] = L"WSSEScreenSaverWnd";
constexpr wchar_t kMirrorClass[] = L"WSSEMirrorWnd";

BOOL CALLBACK AppendMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<MonitorRect>*>(data);
    // Coordinates are those of the virtual screen, so left and top can be negative for a monitor
    // placed left of or above the primary one. A monitor from -1280 to 0 has a width of 0 -
    // (-1280) = 1280.
    list->push_back({rect->left, rect->top, rect->right, rect->bottom, rect->right - rect->left,
                     rect->bottom - rect->top});
    // TRUE asks for the next monitor; FALSE would end the enumeration after this one.
    return TRUE;
}

}  // namespace

std::vector<MonitorRect> EnumerateMonitors() {
    std::vector<MonitorRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AppendMonitor, reinterpret_cast<LPARAM>(&monitors));
    // Callers index into the list without checking it, so a failed or empty enumeration is
    // replaced by one monitor of the primary screen's size.
    if (monitors.empty()) {
        int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
        monitors.push_back({0, 0, cx, cy, cx, cy});
    }
    return monitors;
}

ScreenSaverWindow::~ScreenSaverWindow() {
    // The mirror windows go first and their states last, because a window's user data points into
    // mirrorStates and its procedure still receives messages while it is being destroyed.
    mirrorWindows.clear();
    DestroyWindowAndClass();
    mirrorStates.clear();
}

bool ScreenSaverWindow::CreateScreenSaverWindows(HINSTANCE moduleInstance, int emulatedMonitorCount) {
    startTick = GetTickCount();
    emulated = emulatedMonitorCount > 0;
    monitors = emulated ? LayoutEmulatedMonitors(emulatedMonitorCount, GetSystemMetrics(SM_CXSCREEN),
                                                 GetSystemMetrics(SM_CYSCREEN))
                        : EnumerateMonitors();
    primaryIndex = RenderingMonitorIndex(monitors);
    const MonitorRect& m = monitors[primaryIndex];
    // Paint hands these to the paint function, so they are set before the window exists.
    width = m.width;
    height = m.height;

    const wchar_t* title = emulated ? L"Screen Saver" : L"";
    // Emulated monitors are plain popups with a title: they do not stay above other windows, and
    // the code below does not pull the foreground or the focus to them.
    DWORD exStyle = emulated ? 0 : WS_EX_TOPMOST;
    if (!Create(moduleInstance, kMainClass, title, WS_POPUP | WS_VISIBLE, exStyle, m.left, m.top, m.width, m.height,
                nullptr))
        return false;
    if (!emulated) {
        SetForegroundWindow(hwnd);
        SetFocus(hwnd);
    }
    // With a single monitor there is nothing to mirror, and mirrorStates stays empty.
    if (monitors.size() >= 2) CreateMirrorWindows(moduleInstance);
    return true;
}

void ScreenSaverWindow::CreateMirrorWindows(HINSTANCE moduleInstance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MirrorWindowProc;
    wc.hInstance = moduleInstance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kMirrorClass;
    RegisterClassExW(&wc);  // an existing class is fine; it is never unregistered

    // Sized once: the windows keep the addresses of these states.
    mirrorStates.assign(monitors.size() - 1, MirrorInputState{});
    DWORD exStyle = emulated ? 0 : WS_EX_TOPMOST;
    size_t next = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        if (static_cast<int32_t>(i) == primaryIndex) continue;
        const MonitorRect& m = monitors[i];
        UniqueWindow mirror(CreateWindowExW(exStyle, kMirrorClass, L"", WS_POPUP | WS_VISIBLE, m.left, m.top,
                                            m.width, m.height, nullptr, nullptr, moduleInstance, nullptr));
        if (!mirror) continue;
        MirrorInputState& state = mirrorStates[next++];
        state.startTick = startTick;
        state.emulated = emulated;
        // The state is attached after creation, so the messages sent during CreateWindowExW find a
        // null pointer; MirrorWindowProc has to cope with that.
        SetWindowLongPtrW(mirror.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
        mirrorWindows.push_back(std::move(mirror));
    }
}

void ScreenSaverWindow::CopyToMirrors(HDC canvasDc, int renderWidth, int renderHeight) const {
    size_t k = 0;
    for (size_t i = 0; i < monitors.size() && k < mirrorWindows.size(); ++i) {
        if (static_cast<int32_t>(i) == primaryIndex) continue;
        WindowDc dc(mirrorWindows[k++].Get());
        if (!dc) continue;
        const MonitorRect& m = monitors[i];
        SourceRect src = MirrorSourceRect(renderWidth, renderHeight, m.width, m.height);
        // HALFTONE blends source pixels when the picture is scaled, where the default mode would
        // drop whole rows and columns.
        SetStretchBltMode(dc.Get(), HALFTONE);
        StretchBlt(dc.Get(), 0, 0, m.width, m.height, canvasDc, src.x, src.y, src.width, src.height, SRCCOPY);
    }
}

void ScreenSaverWindow::RestartGracePeriod() {
    startTick = GetTickCount();
    mouse.Reset();
    // The mirrors judge input by their own copies of the tick and their own trackers. Restarting
    // the main window alone would let a small mouse move on another monitor end the run at once.
    for (MirrorInputState& state : mirrorStates) {
        state.startTick = startTick;
        state.mouse.Reset();
    }
}

void ScreenSaverWindow::HideWindows() const {
    for (const UniqueWindow& mirror : mirrorWindows) ShowWindow(mirror.Get(), SW_HIDE);
    // The main window may already be destroyed, in which case the handle is null. Hiding destroys
    // nothing, so the mirror handles stay valid.
    if (hwnd) ShowWindow(hwnd, SW_HIDE);
}

bool ScreenSaverWindow::PastGrace() const { return PastGracePeriod(GetTickCount(), startTick); }

void ScreenSaverWindow::Exit() {
    if (TakeExit(exiting)) PostQuitMessage(0);
}

bool ScreenSaverIsPasswordProtected() {
    BOOL secure = FALSE;
    if (SystemParametersInfoW(SPI_GETSCREENSAVESECURE, 0, &secure, 0)) return secure != FALSE;
    // Systems that do not answer the query (wine among them) still keep the
    // user's choice where Windows stores it.
    wchar_t value[8] = {};
    // The size is in bytes and leaves out the last element: 16 - 2 = 14 bytes, or seven
    // characters. The zeroed array therefore stays terminated. A longer value makes the call fail.
    DWORD size = sizeof value - sizeof value[0];
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"ScreenSaverIsSecure", RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS)
        return false;
    return value[0] == L'1';
}

void ScreenSaverWindow::OnKey(WPARAM key) {
    // When locked, F1 is just another key: it ends the run.
    constexpr uint32_t kOrdinaryKey = 'A';
    uint32_t virtualKey = static_cast<uint32_t>(key);
    if (settingsLocked && virtualKey == kVirtualKeyF1) virtualKey = kOrdinaryKey;
    // Exit takes effect through the message queue; the two requests merely leave a flag, which is
    // not cleared here.
    switch (MainWindowKeyAction(virtualKey, emulated, dialogOpen, exiting)) {
    case KeyAction::Exit: Exit(); break;
    case KeyAction::RequestSettings: settingsRequested = true; break;
    case KeyAction::RequestScreenshot: screenshotRequested = true; break;
    case KeyAction::Ignore: break;
    }
}

void ScreenSaverWindow::OnMouseMove(LPARAM lParam) {
    // Moves that the rule turns down return before they reach the tracker, so they neither count
    // as travel nor change its origin.
    if (!MainWindowTracksMouse(interactive, emulated, dialogOpen, PastGrace())) return;
    // The macros keep the sign of the coordinates. LOWORD would turn an x of -5 into 65531, which
    // would look like a huge jump.
    if (mouse.Move(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) Exit();
}

void ScreenSaverWindow::OnButton(MouseButton button, LPARAM lParam) {
    switch (MainWindowButtonAction(button, interactive, emulated, dialogOpen, PastGrace())) {
    case ButtonAction::Exit: Exit(); break;
    case ButtonAction::QueueClick:
        // There is room for one click: a second one that arrives before the first is taken
        // overwrites its position.
        clickX = GET_X_LPARAM(lParam);
        clickY = GET_Y_LPARAM(lParam);
        clickPending = true;
        break;
    case ButtonAction::RequestInteractiveExit: interactiveExitRequested = true; break;
    case ButtonAction::Ignore: break;
    }
}

void ScreenSaverWindow::OnActivate(WPARAM wParam, LPARAM lParam) {
    HWND other = reinterpret_cast<HWND>(lParam);
    // Stays 0 when the message names no other window, and the null test below keeps that from
    // being compared with a process id.
    DWORD otherProcess = 0;
    if (other) GetWindowThreadProcessId(other, &otherProcess);
    // Seven truth values go in by position, so swapping two of them would still compile. LOWORD is
    // needed because the high word of wParam carries the minimized state.
    Activation activation{emulated, dialogOpen, LOWORD(wParam) == WA_INACTIVE, exiting, PastGrace(),
                          other == nullptr, other != nullptr && otherProcess == GetCurrentProcessId()};
    if (ActivationEndsRun(activation)) Exit();
}

LRESULT ScreenSaverWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_ACTIVATE: OnActivate(wParam, lParam); return 0;
    case WM_PAINT: Paint(); return 0;
    // Claims the background as erased, so that the black class brush does not flash between two
    // pictures.
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR:
        // Breaking out hands the message to DefWindowProcW, which shows the class's arrow;
        // returning TRUE keeps the empty cursor.
        if (!MainWindowHidesCursor(emulated, dialogOpen, interactive)) break;
        SetCursor(nullptr);
        return TRUE;
    case WM_KEYDOWN:
    // System keys are answered here and not passed on, so Alt+F4 goes through the key rules
    // instead of becoming a close command.
    case WM_SYSKEYDOWN: OnKey(wParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
    case WM_LBUTTONDOWN: OnButton(MouseButton::Left, lParam); return 0;
    case WM_RBUTTONDOWN: OnButton(MouseButton::Right, lParam); return 0;
    case WM_MBUTTONDOWN: OnButton(MouseButton::Middle, lParam); return 0;
    case WM_POWERBROADCAST: return OnPowerBroadcast(wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT ScreenSaverWindow::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {
    // lParam points to a setting only for this event, so the event is tested before the pointer is
    // read. A broadcast that NotePowerBroadcast does not recognise leaves powerChanged as it was.
    if (wParam == PBT_POWERSETTINGCHANGE && lParam != 0 &&
        NotePowerBroadcast(*reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam), power)) {
        powerChanged = true;
    }
    return TRUE;
}

// Handles input on a mirror window, using just the state in its user data and no access to the
// ScreenSaverWindow. It therefore posts the quit message directly, without going through Exit or
// its exiting flag.
LRESULT CALLBACK MirrorWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<MirrorInputState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    bool hasState = state != nullptr;
    bool emulated = hasState && state->emulated;
    // Also covers the time before a state is attached: without one the grace period never counts
    // as past.
    auto pastGrace = [&] { return hasState && PastGracePeriod(GetTickCount(), state->startTick); };
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (MirrorKeyEndsRun(static_cast<uint32_t>(wParam), hasState, emulated, pastGrace())) PostQuitMessage(0);
        return 0;
    case WM_SETCURSOR:
        if (!MirrorHidesCursor(hasState, emulated)) break;
        SetCursor(nullptr);
        return TRUE;
    case WM_PAINT: {
        // BeginPaint marks the window as valid; without it Windows would keep producing WM_PAINT.
        PaintScope paint(hwnd);  // the picture comes from the main window's paint
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
        // The state is dereferenced only after the rule says yes, so MirrorTracksMouse must refuse
        // when hasState is false.
        if (MirrorTracksMouse(hasState, emulated, pastGrace()) &&
            state->mouse.Move(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
            PostQuitMessage(0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (MirrorButtonEndsRun(hasState, emulated, pastGrace())) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace wsse
