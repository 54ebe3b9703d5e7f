#include "fractal/win32/fractal_content.h"

#include "engine/win32/system/performance_clock.h"
#include "engine/win32/system/registry_store.h"
#include "fractal/compose/composition.h"
#include "fractal/content/content_options.h"
#include "fractal/content/view_log_option.h"
#include "fractal/flight/view_log.h"
#include "fractal/flight/route_log_format.h"
#include "fractal/content/status_text.h"
#include "fractal/win32/fractal_preview_content.h"
#include "fractal/win32/route_log.h"
#include "fractal/win32/settings_section.h"

namespace fractal {

FractalContent::FractalContent(deep::DiveSearch diveSearch) : dives(std::move(diveSearch)) {}

FractalContent::~FractalContent() = default;

void FractalContent::Initialize(int width, int height, bool) {
    LoadSettings();
    ApplyCommandLine();
    renderer.SetSize(width, height);
    frameInFlight = false;  // the new strategy has no frame; the old one was joined
    navigator.Reset(settings.zoomSpeed, settings.colorStyleMode);
    navigator.deepDives = settings.deepDives;
    view = DefaultViewFor(width, height);
    navigator.Advance(0, view);
    renderingView = view;
}

// Options of this run; /style: overrides the stored style without saving it.
void FractalContent::ApplyCommandLine() {
    const ContentOptions options = ReadContentOptions(GetCommandLineW());
    if (options.colorStyleMode) settings.colorStyleMode = *options.colorStyleMode;
    if (options.forcedRoute > 0) navigator.forcedRoute = options.forcedRoute;
    if (options.interactive) navigator.interactive = true;
    if (options.deepDives) settings.deepDives = true;
    const std::wstring logPath = ReadViewLogOption(GetCommandLineW());
    if (!logPath.empty() && !viewLog) viewLog.reset(_wfopen(logPath.c_str(), L"w"));  // unwritable: no log
}

void FractalContent::GetRenderSize(int windowWidth, int windowHeight, int& renderWidth, int& renderHeight) {
    renderWidth = windowWidth;
    renderHeight = windowHeight;
}

void FractalContent::StartFrame() {
    renderingView = view;
    frameInFlight = true;
    frameStartTicks = clock.Now();
    navigator.frameSeconds = frameSeconds;
    RenderParams frame = view;
    dives.PrepareFrame(frame, renderer.width, renderer.height);
    renderer.StartFrame(frame);
}

bool FractalContent::IsFrameReady() { return renderer.IsFrameReady(); }

bool FractalContent::IsRendering() { return renderer.IsRendering(); }

void FractalContent::FinishFrame() {
    renderer.FinishFrame();
    frameInFlight = false;
    frameSeconds = SmoothedFrameSeconds(frameSeconds, clock.Since(frameStartTicks));
    KeepShownFrame();
    LogCompletedFrame();
}

// A line per completed frame with its view and the hash of its pixels, which a
// screenshot of it shares.
void FractalContent::LogCompletedFrame() {
    if (!viewLog) return;
    const wsse::Canvas& canvas = renderer.canvas;
    std::optional<uint64_t> hash;
    if (canvas.Pixels()) hash = PixelHash(canvas.Pixels(), static_cast<size_t>(canvas.Width()) * canvas.Height());
    WriteViewLine(viewLog.get(), framesCompleted++, renderingView, composer.RipplePhase(),
                  dives.CentreText(renderingView), hash);
    std::fflush(viewLog.get());
}

int32_t FractalContent::GetRenderWorkerCount() { return renderer.WorkerCount(); }

void FractalContent::LimitRenderWorkers(int32_t count) { renderer.LimitWorkers(count); }

void FractalContent::AbandonFrame() {
    renderer.AbandonFrame();
    frameInFlight = false;  // the shown frame stays the last completed one
}

// Copies the completed frame aside, so Draw can keep moving it while the next renders.
void FractalContent::KeepShownFrame() {
    const wsse::Canvas& canvas = renderer.canvas;
    if (!canvas.Pixels()) return;
    // Follows a new render size; otherwise the copy would be cut or padded.
    if (!shown.Valid() || shown.Width() != canvas.Width() || shown.Height() != canvas.Height()) {
        if (!shown.Create(canvas.Width(), canvas.Height())) return;
    }
    // The canvas holds exactly the finished frame here; copied without alpha so black stays the colour key.
    GdiFlush();
    CopyColoursOnly(canvas.Pixels(), shown.Pixels(), static_cast<size_t>(canvas.Width()) * canvas.Height());
    shownView = renderingView;
}

HDC FractalContent::GetCanvasDC() { return renderer.canvas.Dc(); }

wsse::Canvas* FractalContent::GetCanvas() { return &renderer.canvas; }

void FractalContent::Draw(HDC dc, int width, int height) {
    if (!shown.Valid() ||
        !composer.Draw(dc, width, height, shown, shownView, view, navigator.routesStarted)) {
        renderer.Draw(dc, width, height);
    }
}

void FractalContent::Update(double elapsedSeconds) {
    // Fading in, every Draw composes anew; fading out, Draw keeps dimming the
    // last picture composed at full brightness.
    if (view.brightness < 1 && navigator.state != FlightState::FadeOut) composer.ForgetFullLevelPicture();
    navigator.Advance(elapsedSeconds, view);
    dives.Steer(navigator);
    composer.AdvanceRipple(settings.zoomSpeed, elapsedSeconds);
}

float FractalContent::GetFadeLevel() { return view.brightness; }

bool FractalContent::IsFadingOut() { return navigator.state == FlightState::FadeOut; }

int FractalContent::GetCompletedCycles() { return (navigator.routesStarted - 1) / 6; }

void FractalContent::ApplyFade(float level) { renderer.ApplyFade(level); }

void FractalContent::GetViewInfo(wsse::ViewInfo& out) {
    out.shownScale = shownView.viewHeight;
    out.currentScale = view.viewHeight;
    out.shownCentreX = shownView.centerX;
    out.shownCentreY = shownView.centerY;
    out.currentCentreX = view.centerX;
    out.currentCentreY = view.centerY;
    out.aspect = view.aspectRatio;
}

bool FractalContent::IsInteractive() { return HasInteractiveOption(GetCommandLineW()); }

bool FractalContent::HandleClick(int x, int y, int width, int height) {
    if (!IsRouteLogOpen()) {
        const std::wstring folder = routeLogFolder.empty() ? ProgramRouteLogFolder() : routeLogFolder;
        // Without a log the click has no effect at all; the next click tries again.
        if (!OpenRouteLog(folder, view.routeIndex, view.routeName)) return true;
    }
    const ClickPoint click = ClickToPlane(view, x, y, width, height);
    if (x < 0) {
        WriteRouteLog(RouteLogExitLine(click.depth, view.centerX, view.centerY));
        CloseRouteLog();
        return true;
    }
    navigator.steered = true;
    navigator.targetX = click.x;
    navigator.targetY = click.y;
    WriteRouteLog(RouteLogClickLine(click));
    return true;
}

void FractalContent::LoadSettings() {
    wsse::RegistryStore store;
    settings = LoadFractalSettings(store);
}

void FractalContent::SaveSettings() {
    wsse::RegistryStore store;
    SaveFractalSettings(store, settings);
}

int FractalContent::GetSettingsSignature() { return SettingsSignature(settings); }

bool FractalContent::Resize(int width, int height) {
    renderer.SetSize(width, height);
    frameInFlight = false;
    return true;
}

void FractalContent::InitSettingsControls(HWND dialog) { InitSettingsSection(dialog, settings); }

bool FractalContent::HandleSettingsMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return HandleSettingsSectionMessage(dialog, message, wParam, lParam);
}

void FractalContent::ApplySettingsControls(HWND dialog) {
    const FractalSettings chosen = ReadSettingsSection(dialog, settings);
    if (chosen.zoomSpeed != settings.zoomSpeed) {
        settings.zoomSpeed = chosen.zoomSpeed;
        navigator.SetZoomSpeed(chosen.zoomSpeed);  // at once, with a new random spread
    }
    if (chosen.colorStyleMode != settings.colorStyleMode) {
        settings.colorStyleMode = chosen.colorStyleMode;
        navigator.colorStyleMode = chosen.colorStyleMode;  // from the next route on
    }
    if (chosen.deepDives != settings.deepDives) {
        settings.deepDives = chosen.deepDives;
        navigator.deepDives = chosen.deepDives;
    }
}

int FractalContent::GetScreenshotName(wchar_t* buffer, int capacity) {
    return fractal::GetScreenshotName(buffer, capacity, view);
}

void FractalContent::FormatStatusText(wchar_t* buffer, int capacity, double fps) {
    fractal::FormatStatusText(buffer, capacity, fps, view, navigator.frameSeconds, navigator.zoomFactor);
}

std::unique_ptr<wsse::IPreviewContent>& FractalContent::CreatePreviewContent(
    std::unique_ptr<wsse::IPreviewContent>& out, int width, int height, bool forceCpu) {
    auto preview = std::make_unique<FractalPreviewContent>();
    preview->Initialize(width, height, forceCpu);  // a throw destroys the half-made preview and passes on
    out = std::move(preview);
    return out;
}

}  // namespace fractal
