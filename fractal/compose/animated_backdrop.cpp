/*
 * Paints a rippling backdrop from a distance map and a tint kept between paints, and from colours
 * rebuilt on each paint out of the phase that AdvanceRipple moves on.
 */
#include "fractal/compose/animated_backdrop.h"

namespace fractal {

void AnimatedBackdrop::AdvanceRipple(int32_t zoomSpeed, double elapsedSeconds) {
    ripplePhase_ += RippleStep(zoomSpeed, elapsedSeconds);
}

void AnimatedBackdrop::Paint(const RenderParams& view, int32_t routesStarted, const wsse::PixelView& target) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
    // The distance map depends on the size only, so it is made once per size.
    if (target.width != mapWidth_ || target.height != mapHeight_) {
        distanceMap_ = BuildDistanceMap(target.width, target.height);
        mapWidth_ = target.width;
        mapHeight_ = target.height;
    }
    // The tint is taken anew only when the route count changes; until then, a new colour phase or
    // hue in view has no effect on it.
    if (routesStarted != tintRouteCount_) {
        tintRouteCount_ = routesStarted;
        tint_ = BackdropTint(view.colorPhase, view.hueIndex);
    }
    BuildBackdropColors(ripplePhase_, tint_, colors_);
    PaintBackdrop(distanceMap_, colors_, target.pixels);
}

}  // namespace fractal
