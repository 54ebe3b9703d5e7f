#pragma once
#include <cstdint>
#include <vector>

#include "fractal/compose/backdrop.h"
#include "engine/pixels/pixel_view.h"
#include "fractal/frame/render_params.h"

namespace fractal {

// The background as the full-screen content animates it: rings that drift
// with the zoom speed and a tint that changes once per route. Both composers,
// the GDI one and the pixel one, paint it through this class, so the screen
// saver and the videos of a flight show the same background.
class AnimatedBackdrop {
public:
    // Moves the rings on by elapsedSeconds at the given zoom speed.
    void AdvanceRipple(int32_t zoomSpeed, double elapsedSeconds);

    // Paints the background for `view` into target. The tint is taken from the
    // first view painted after routesStarted changes, the view that begins a route.
    void Paint(const RenderParams& view, int32_t routesStarted, const wsse::PixelView& target);

    float RipplePhase() const { return ripplePhase_; }

private:
    std::vector<uint16_t> distanceMap_;
    int32_t mapWidth_ = 0;
    int32_t mapHeight_ = 0;
    BackdropColors colors_{};
    float ripplePhase_ = 0.0f;
    int32_t tintRouteCount_ = -1;
    Rgb tint_{0.5f, 0.5f, 0.5f};
};

}  // namespace fractal
