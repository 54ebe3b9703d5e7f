#pragma once
#include <cstdint>
#include <vector>

#include "fractal/compose/animated_backdrop.h"
#include "engine/pixels/pixel_view.h"
#include "fractal/frame/render_params.h"

namespace fractal {

// The full-screen content's composition in plain pixels, for pictures made
// without a screen: the animated background, the shown frame placed for the
// current view with its black pixels transparent, and the fade between routes.
// It follows the GDI FrameComposer step for step (same background, same fade
// rule), with the pixel operations of pixel_compose.h in place of GDI's.
class PixelComposer {
public:
    // Composes into target, whose size is the picture's.
    void Draw(const wsse::PixelView& target, const wsse::PixelView& shown, const RenderParams& shownView, const RenderParams& view,
              int32_t routesStarted);

    // Moves the background's rings on by elapsedSeconds at the given zoom speed.
    void AdvanceRipple(int32_t zoomSpeed, double elapsedSeconds) { backdrop_.AdvanceRipple(zoomSpeed, elapsedSeconds); }

    // Makes the next faded Draw compose anew instead of fading the last full-level picture.
    void ForgetFullLevelPicture() { composedAtFullLevel_ = false; }
    bool ComposedAtFullLevel() const { return composedAtFullLevel_; }
    float RipplePhase() const { return backdrop_.RipplePhase(); }

private:
    AnimatedBackdrop backdrop_;
    std::vector<uint32_t> background_;
    std::vector<uint32_t> composite_;
    bool composedAtFullLevel_ = false;
};

}  // namespace fractal
