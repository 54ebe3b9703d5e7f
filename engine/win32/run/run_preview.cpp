/*
 * Runs the small preview: it creates a child window in the given parent, asks the content for a
 * preview object and animates it from a timer in its own message loop. A tick updates, renders and
 * then invalidates the window, and the paint function draws the result when WM_PAINT arrives.
 */
#include <algorithm>
#include <memory>

#include "engine/win32/system/performance_clock.h"
#include "engine/win32/run/preview_window.h"
#include "engine/win32/run/run_preview.h"

namespace wsse {

namespace {

constexpr UINT_PTR kPreviewTimer = 1;
constexpr UINT kPreviewPeriodMs = 500;
constexpr double kMaxPreviewStep = 1.0;
constexpr int kFallbackWidth = 152;
constexpr int kFallbackHeight = 112;

}  // namespace

int RunPreviewWindow(HINSTANCE instance, HWND parent, IScreenSaverContent* content, bool forceCpu) {
    RECT client{};
    GetClientRect(parent, &client);
    PreviewWindow window;
    window.width = client.right - client.left;
    window.height = client.bottom - client.top;
    if (!content || !window.Create(instance, L"WSSEPreviewWnd", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0,
                                           window.width, window.height, parent))
        return 1;

    std::unique_ptr<IPreviewContent> preview;
    // The fallback applies to each dimension on its own: a client area of 0 by 90 gives a preview
    // of 152 by 90.
    content->CreatePreviewContent(preview, window.width < 1 ? kFallbackWidth : window.width,
                                  window.height < 1 ? kFallbackHeight : window.height, forceCpu);
    if (!preview) return 0;

    window.paint = [&preview](HDC dc, int width, int height) { preview->Draw(dc, width, height); };
    // A step of zero seconds gives the window a picture before the first timer tick.
    preview->Update(0);
    preview->Render();
    InvalidateRect(window.hwnd, nullptr, FALSE);

    PerformanceClock clock;
    int64_t lastTick = clock.Now();
    TimerScope timer(window.hwnd, kPreviewTimer, kPreviewPeriodMs);

    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (msg.message != WM_TIMER || msg.wParam != kPreviewTimer || msg.hwnd != window.hwnd) continue;
        int64_t now = clock.Now();
        // A late tick advances the animation by at most one second: after a gap of 3.2 s, dt is
        // 1.0. The rest is dropped, because lastTick still moves to the real time.
        double dt = std::min(clock.Seconds(lastTick, now), kMaxPreviewStep);
        lastTick = now;
        preview->Update(dt);
        preview->Render();
        InvalidateRect(window.hwnd, nullptr, FALSE);
    }
    // The paint function holds a reference to preview, so it goes before the object it draws.
    window.paint = nullptr;
    preview.reset();
    return static_cast<int>(msg.wParam);
}

}  // namespace wsse
