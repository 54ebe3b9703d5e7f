#include "fractal/compose/pixel_composer.h"

#include <algorithm>

#include "fractal/compose/composition.h"
#include "fractal/compose/pixel_compose.h"

namespace fractal {
namespace {

// A surface of the target's size backed by `pixels`.
wsse::PixelView Surface(std::vector<uint32_t>& pixels, const wsse::PixelView& size) {
    pixels.resize(static_cast<size_t>(size.width) * size.height);
    return {pixels.data(), size.width, size.height};
}

}  // namespace

void PixelComposer::Draw(const wsse::PixelView& target, const wsse::PixelView& shown, const RenderParams& shownView,
                         const RenderParams& view, int32_t routesStarted) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
    const wsse::PixelView background = Surface(background_, target);
    const wsse::PixelView composite = Surface(composite_, target);
    backdrop_.Paint(view, routesStarted, background);

    const float level = view.brightness;
    if (ComposesAnew(level, composedAtFullLevel_)) {
        std::copy(background_.begin(), background_.end(), composite_.begin());
        DrawColourKeyed(shown, composite, PlaceShownFrame(shownView, view, target.width, target.height));
        composedAtFullLevel_ = level >= 1;
    }
    // Below full brightness FadeAlpha gives the GDI composer's constant alpha; at 0 the picture is black.
    const uint8_t alpha = level >= 1 ? uint8_t{255} : FadeAlpha(level);
    BlendOverBlack(composite, target, alpha);
}

}  // namespace fractal
