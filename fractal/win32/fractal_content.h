#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/win32/config/content.h"
#include "engine/win32/graphics/dib_surface.h"
#include "engine/win32/system/performance_clock.h"
#include "engine/files/unique_c_file.h"
#include "fractal/content/fractal_settings.h"
#include "fractal/deep/dive_plan.h"
#include "fractal/dive/dive_director.h"
#include "fractal/frame/render_params.h"
#include "fractal/win32/frame_composer.h"
#include "fractal/win32/render_context.h"
#include "fractal/flight/zoom_navigator.h"

namespace fractal {

// The full-screen fractal content. The navigator moves the view on every
// Update; frames of that view render asynchronously on the strategy's workers;
// between two frames Draw stretches the last completed one (the shown frame)
// toward the current view over an animated background.
//
// Members are declared in the reverse of their release order: the composer's
// background and composite go first, then the shown frame, the navigator, and
// the renderer (workers joined before its canvas goes).
class FractalContent final : public wsse::IScreenSaverContent {
public:
    // An empty search never finds a dive: the routes end as without dives.
    explicit FractalContent(deep::DiveSearch diveSearch = {});
    ~FractalContent() override;

    void Initialize(int width, int height, bool forceCpu) override;
    void GetRenderSize(int windowWidth, int windowHeight, int& renderWidth, int& renderHeight) override;
    bool UsesReducedResolution() override { return false; }
    void StartFrame() override;
    bool IsFrameReady() override;
    void FinishFrame() override;
    bool IsRendering() override;
    HDC GetCanvasDC() override;
    wsse::Canvas* GetCanvas() override;
    void Draw(HDC dc, int width, int height) override;
    void Update(double elapsedSeconds) override;
    float GetFadeLevel() override;
    bool IsFadingOut() override;
    bool ReservedFlag() override { return false; }
    int GetCompletedCycles() override;
    bool CanApplyFade() override { return true; }
    void ApplyFade(float level) override;
    bool WantsContinuousRedraw() override { return true; }
    void GetViewInfo(wsse::ViewInfo& out) override;
    bool IsInteractive() override;
    bool HandleClick(int x, int y, int width, int height) override;
    void LoadSettings() override;
    void SaveSettings() override;
    int GetSettingsSignature() override;
    bool Resize(int width, int height) override;
    void InitSettingsControls(HWND dialog) override;
    void ApplySettingsControls(HWND dialog) override;
    bool HandleSettingsMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    int GetScreenshotName(wchar_t* buffer, int capacity) override;
    void FormatStatusText(wchar_t* buffer, int capacity, double fps) override;
    std::unique_ptr<wsse::IPreviewContent>& CreatePreviewContent(std::unique_ptr<wsse::IPreviewContent>& out,
                                                                 int width, int height, bool forceCpu) override;
    void AbandonFrame() override;
    int32_t GetRenderWorkerCount() override;
    void LimitRenderWorkers(int32_t count) override;

    // Where HandleClick writes its route log; empty (the default) means the
    // folder "interactive" beside the program file.
    void SetRouteLogFolder(std::wstring folder) { routeLogFolder = std::move(folder); }

    // The settings as they stand (loaded, overridden by /style:, or applied from the dialog).
    const FractalSettings& Settings() const { return settings; }
    const ZoomNavigator& Navigator() const { return navigator; }
    const RenderParams& View() const { return view; }

private:
    void ApplyCommandLine();
    void KeepShownFrame();
    void LogCompletedFrame();

    DiveDirector dives;  // before the renderer: its workers are joined before a frame's rows go
    RenderContext renderer;
    ZoomNavigator navigator;
    RenderParams view;
    RenderParams renderingView;  // the view of the frame in flight
    bool frameInFlight = false;
    int64_t frameStartTicks = 0;
    wsse::PerformanceClock clock;
    double frameSeconds = 0.033;  // smoothed seconds per rendered frame
    wsse::DibSurface shown;       // copy of the last completed frame
    RenderParams shownView;
    FractalSettings settings;
    std::wstring routeLogFolder;
    FrameComposer composer;
    wsse::UniqueCFile viewLog;  // /viewlog:, or none
    int64_t framesCompleted = 0;
};

}  // namespace fractal
