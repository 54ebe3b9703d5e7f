#pragma once
#include <cstddef>
#include <cstdint>

#include "fractal/frame/render_params.h"

namespace fractal {

// How the last completed frame is drawn over the background for the current view.
enum class ShownFrameFit {
    Hidden,     // the current view is far above the frame's depth: background only
    Unscaled,   // close enough to draw it as it is
    Stretched,  // the view has zoomed past the frame: enlarge it around the moved centre
};

// Where the shown frame goes on a target of the render size.
struct ShownFramePlacement {
    ShownFrameFit fit = ShownFrameFit::Hidden;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// How much taller the shown frame's view is than the current one.
double ZoomRatio(const RenderParams& shownView, const RenderParams& view);

// Places the shown frame for a target of width x height pixels. A stretch is
// capped at 8 times; the centre offset is kept within a tenth of the
// stretched width, and dropped at depths where doubles no longer place it
// sensibly, except between two views of one deep dive, whose offsets from
// their nucleus place it at any depth.
ShownFramePlacement PlaceShownFrame(const RenderParams& shownView, const RenderParams& view, int32_t width,
                                    int32_t height);

// Copies count pixels with the alpha byte cleared. The shown frame is kept this
// way: it is only a colour-keyed source, and Wine's TransparentBlt compares the
// whole 32-bit word, so an opaque black (0xFF000000) would not match the key.
void CopyColoursOnly(const uint32_t* source, uint32_t* target, size_t count);

// The constant alpha of a fade at `level` (0..1).
uint8_t FadeAlpha(float level);

// Whether a Draw at `level` composes the picture anew. Fading out, the
// composers keep dimming the last picture composed at full brightness, so the
// old route stands still while it disappears.
inline bool ComposesAnew(float level, bool composedAtFullLevel) { return level >= 1 || !composedAtFullLevel; }

}  // namespace fractal
