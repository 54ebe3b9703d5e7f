#pragma once
#include <windows.h>

#include <cstdint>

#include "engine/win32/graphics/dib_surface.h"
#include "fractal/compose/animated_backdrop.h"
#include "fractal/frame/render_params.h"

namespace fractal {

// Composes what the full-screen content shows between rendered frames: the
// animated background, the last completed frame stretched toward the current
// view with its black pixels transparent, and the fade between routes.
// The composite is declared before the background, so the background goes first.
class FrameComposer {
public:
    // Draws onto dc (width x height). False when the background or the composite
    // could not be made; the caller then shows the canvas as it is.
    bool Draw(HDC dc, int width, int height, const wsse::DibSurface& shown, const RenderParams& shownView,
              const RenderParams& view, int32_t routesStarted);

    // Moves the background's rings on by elapsedSeconds at the given zoom speed.
    void AdvanceRipple(int32_t zoomSpeed, double elapsedSeconds) { backdrop_.AdvanceRipple(zoomSpeed, elapsedSeconds); }

    // Makes the next faded Draw compose anew instead of fading the last full-level picture.
    void ForgetFullLevelPicture() { composedAtFullLevel_ = false; }
    bool ComposedAtFullLevel() const { return composedAtFullLevel_; }
    float RipplePhase() const { return backdrop_.RipplePhase(); }

private:
    void Compose(int width, int height, const wsse::DibSurface& shown, const RenderParams& shownView,
                 const RenderParams& view);
    // Background blackened, the composite blended on at `level`, the result to dc.
    void PresentFaded(HDC dc, int width, int height, float level);

    wsse::DibSurface composite_;
    wsse::DibSurface backdropSurface_;
    AnimatedBackdrop backdrop_;
    bool composedAtFullLevel_ = false;
};

}  // namespace fractal
