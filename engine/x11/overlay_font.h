#pragma once
#include <cstdint>
#include <string>

#include "engine/x11/x11_owners.h"

namespace wsse {

// The family of the overlay's bold monospaced font, found through
// fontconfig: Consolas where it is installed, else DejaVu Sans Mono.
std::string OverlayFontFamily();

// The overlay's font for Pango: the family in bold at a height in pixels.
// Glyphs it lacks (Hangul, kana, Han) come from fontconfig's fallback fonts.
UniqueFontDescription OverlayFontDescription(const std::string& family, int32_t pixelHeight);

// A layout for one line of overlay text on the context, in that font, with
// grey antialiasing (the red byte alone must carry the coverage).
UniquePangoLayout CreateOverlayLayout(cairo_t* context, const PangoFontDescription* font);

// Glyphs of the layout's text that no installed font has: they would show as boxes.
int32_t MissingGlyphs(PangoLayout* layout);

// Lets go of the caches cairo and fontconfig keep for the whole process, when
// the scope ends after every cairo object: nothing of them is left for the
// leak checker to report.
class FontCachesScope {
public:
    FontCachesScope() = default;
    FontCachesScope(const FontCachesScope&) = delete;
    FontCachesScope& operator=(const FontCachesScope&) = delete;
    ~FontCachesScope();
};

}  // namespace wsse
