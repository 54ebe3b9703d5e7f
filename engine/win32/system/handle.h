#pragma once
#include <windows.h>

#include <utility>

namespace wsse {

// Move-only owner of one handle; the function that closes it is part of the type.
template <class Traits>
class Unique {
public:
    using Handle = typename Traits::Handle;
    explicit Unique(Handle h = Traits::Invalid()) noexcept : h_(h) {}
    Unique(Unique&& o) noexcept : h_(o.Release()) {}
    Unique& operator=(Unique&& o) noexcept {
        Reset(o.Release());
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { Reset(); }

    void Reset(Handle h = Traits::Invalid()) noexcept {
        if (h_ != Traits::Invalid()) Traits::Close(h_);
        h_ = h;
    }
    Handle Release() noexcept { return std::exchange(h_, Traits::Invalid()); }
    Handle Get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::Invalid(); }

private:
    Handle h_;
};

struct MemoryDcTraits {  // from CreateCompatibleDC
    using Handle = HDC;
    static HDC Invalid() { return nullptr; }
    static void Close(HDC h) { DeleteDC(h); }
};
using UniqueMemoryDc = Unique<MemoryDcTraits>;

template <class T>
struct GdiObjectTraits {
    using Handle = T;
    static T Invalid() { return nullptr; }
    static void Close(T h) { DeleteObject(h); }
};
using UniqueBitmap = Unique<GdiObjectTraits<HBITMAP>>;
using UniqueFont = Unique<GdiObjectTraits<HFONT>>;
using UniqueBrush = Unique<GdiObjectTraits<HBRUSH>>;
using UniquePen = Unique<GdiObjectTraits<HPEN>>;

struct KernelHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
using UniqueHandle = Unique<KernelHandleTraits>;

// Files (CreateFileW) and process snapshots (CreateToolhelp32Snapshot) fail
// with INVALID_HANDLE_VALUE, not null, and close alike.
struct InvalidValueHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
using UniqueFile = Unique<InvalidValueHandleTraits>;
using UniqueSnapshot = Unique<InvalidValueHandleTraits>;

struct RegistryKeyTraits {
    using Handle = HKEY;
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY h) { RegCloseKey(h); }
};
using UniqueKey = Unique<RegistryKeyTraits>;

struct ModuleTraits {
    using Handle = HMODULE;
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { FreeLibrary(h); }
};
using UniqueModule = Unique<ModuleTraits>;

// A window of our own without an object behind it (mirror windows, test windows).
// Its parent may have destroyed it already, so only a live window is destroyed.
struct WindowTraits {
    using Handle = HWND;
    static HWND Invalid() { return nullptr; }
    static void Close(HWND h) {
        if (IsWindow(h)) DestroyWindow(h);
    }
};
using UniqueWindow = Unique<WindowTraits>;

// A window's device context from GetDC (the screen's for a null window);
// released with the window it came from.
class WindowDc {
public:
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND hwnd_;
    HDC dc_;
};

// A timer of a window, killed when the scope ends. A window that is already gone
// took its timers with it; KillTimer then fails quietly.
class TimerScope {
public:
    TimerScope(HWND hwnd, UINT_PTR id, UINT periodMs) : hwnd_(hwnd), id_(SetTimer(hwnd, id, periodMs, nullptr)) {}
    ~TimerScope() {
        if (id_) KillTimer(hwnd_, id_);
    }
    TimerScope(const TimerScope&) = delete;
    TimerScope& operator=(const TimerScope&) = delete;

private:
    HWND hwnd_;
    UINT_PTR id_;
};

// The cursor shown for the scope (ShowCursor keeps a count: every show is paired with a hide).
class CursorShownScope {
public:
    CursorShownScope() { ShowCursor(TRUE); }
    ~CursorShownScope() { ShowCursor(FALSE); }
    CursorShownScope(const CursorShownScope&) = delete;
    CursorShownScope& operator=(const CursorShownScope&) = delete;
};

// The thread's execution state held while this lives (ES_SYSTEM_REQUIRED,
// ES_DISPLAY_REQUIRED; 0 holds nothing), and nothing after it.
class ExecutionStateScope {
public:
    explicit ExecutionStateScope(EXECUTION_STATE held) { SetThreadExecutionState(ES_CONTINUOUS | held); }
    ~ExecutionStateScope() { SetThreadExecutionState(ES_CONTINUOUS); }
    ExecutionStateScope(const ExecutionStateScope&) = delete;
    ExecutionStateScope& operator=(const ExecutionStateScope&) = delete;
};

struct PowerNotifyTraits {  // from RegisterPowerSettingNotification
    using Handle = HPOWERNOTIFY;
    static HPOWERNOTIFY Invalid() { return nullptr; }
    static void Close(HPOWERNOTIFY h) { UnregisterPowerSettingNotification(h); }
};
using UniquePowerNotify = Unique<PowerNotifyTraits>;

// BeginPaint / EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &ps_); }
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back when it ends.
class SelectScope {
public:
    SelectScope() = default;
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    SelectScope(SelectScope&& o) noexcept
        : dc_(std::exchange(o.dc_, nullptr)), previous_(std::exchange(o.previous_, nullptr)) {}
    SelectScope& operator=(SelectScope&& o) noexcept {
        Restore();
        dc_ = std::exchange(o.dc_, nullptr);
        previous_ = std::exchange(o.previous_, nullptr);
        return *this;
    }
    ~SelectScope() { Restore(); }
    void Restore() {
        if (dc_ && previous_) SelectObject(dc_, previous_);
        dc_ = nullptr;
        previous_ = nullptr;
    }

private:
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace wsse
