#pragma once
#include <windows.h>

#include "engine/win32/config/content.h"
#include "fractal/content/fractal_settings.h"
#include "fractal/frame/render_params.h"
#include "fractal/win32/render_context.h"
#include "fractal/flight/zoom_navigator.h"

namespace fractal {

// The live preview in the Display control panel: the same renderer and flight
// as the full-screen content, rendered synchronously at each tick, without
// fades on screen, background, in-between frames or command-line options.
class FractalPreviewContent final : public wsse::IPreviewContent {
public:
    FractalPreviewContent() = default;
    ~FractalPreviewContent() override = default;

    void Initialize(int width, int height, bool forceCpu) override;
    void Update(double elapsedSeconds) override;
    void Render() override;
    void Draw(HDC dc, int width, int height) override;

    const wsse::Canvas& RenderedCanvas() const { return renderer.canvas; }
    const RenderParams& View() const { return view; }
    const FractalSettings& Settings() const { return settings; }

private:
    RenderContext renderer;
    ZoomNavigator navigator;
    RenderParams view;
    FractalSettings settings;
};

}  // namespace fractal
