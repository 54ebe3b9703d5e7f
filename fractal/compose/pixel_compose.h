#pragma once
// The three pixel operations of the composition, on plain 32-bit surfaces:
// a stretch, a colour-keyed copy and a constant-alpha blend. They do what the
// GDI composer gets from StretchBlt/TransparentBlt and AlphaBlend, so pictures
// made without a screen (videos of a flight) compose like the screen saver's.
#include <cstdint>

#include "fractal/compose/composition.h"
#include "engine/pixels/pixel_view.h"

namespace fractal {

// Draws source into the placement's rectangle of target, stretched or shrunk
// by nearest sample and clipped to the target. Source pixels whose colour is
// black are skipped (the alpha byte is ignored): the set's interior shows
// what the target holds there. A Hidden placement draws nothing.
void DrawColourKeyed(const wsse::PixelView& source, const wsse::PixelView& target, const ShownFramePlacement& placement);

// Blends source at constant alpha over black into target (same size): each
// channel becomes round(channel * alpha / 255); the pixels are opaque.
void BlendOverBlack(const wsse::PixelView& source, const wsse::PixelView& target, uint8_t alpha);

}  // namespace fractal
