#include "fractal/win32/fractal_preview_content.h"

#include "engine/win32/system/registry_store.h"

namespace fractal {

void FractalPreviewContent::Initialize(int width, int height, bool) {
    wsse::RegistryStore store;
    settings = LoadFractalSettings(store);
    renderer.SetSize(width, height);
    navigator.Reset(settings.zoomSpeed, settings.colorStyleMode);
    // The preview is too small and slow for a fade-in: the first route zooms at once.
    navigator.state = FlightState::Flying;
    navigator.fadeLevel = 1;
    view = DefaultViewFor(width, height);
}

void FractalPreviewContent::Update(double elapsedSeconds) { navigator.Advance(elapsedSeconds, view); }

void FractalPreviewContent::Render() {
    renderer.StartFrame(view);
    while (!renderer.IsFrameReady()) Sleep(1);
    renderer.FinishFrame();
}

void FractalPreviewContent::Draw(HDC dc, int width, int height) { renderer.Draw(dc, width, height); }

}  // namespace fractal
