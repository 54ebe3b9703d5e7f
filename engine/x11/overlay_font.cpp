/*
 * Chooses the overlay's font family, describes it for Pango and lays out text with it on a cairo
 * context. The family name goes into the font description, the description onto a new layout, and
 * that layout can then be asked for the glyphs it lacks. The scope's destructor tears down font
 * state shared by the whole process, so it has to run after the layouts and contexts are gone.
 */
#include "engine/x11/overlay_font.h"

#include <cairo/cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace wsse {
namespace {

struct PatternDestroyer {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using UniquePattern = std::unique_ptr<FcPattern, PatternDestroyer>;

// Whether fontconfig has a bold face of exactly this family (its matching
// would otherwise answer any font at all).
bool HasBoldFamily(const char* family) {
    UniquePattern pattern(FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_WEIGHT, FcTypeInteger,
                                         FC_WEIGHT_BOLD, nullptr));
    if (!pattern) return false;
    // FcFontMatch expects a pattern that went through both substitutions: the configuration's
    // rules first, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    UniquePattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* matched = nullptr;
    return match && FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) == FcResultMatch &&
           FcStrCmpIgnoreCase(matched, reinterpret_cast<const FcChar8*>(family)) == 0;
}

}  // namespace

UniqueFontDescription OverlayFontDescription(const std::string& family, int32_t pixelHeight) {
    UniqueFontDescription font(pango_font_description_new());
    pango_font_description_set_family(font.get(), family.c_str());
    pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
    // Absolute sizes are in Pango units: 20 pixels become 20 * 1024 = 20480, whatever the screen's
    // resolution.
    pango_font_description_set_absolute_size(font.get(), static_cast<double>(pixelHeight) * PANGO_SCALE);
    return font;
}

UniquePangoLayout CreateOverlayLayout(cairo_t* context, const PangoFontDescription* font) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // A layout takes over the context's font options when it is created, so they must be set
    // before this call.
    UniquePangoLayout layout(pango_cairo_create_layout(context));
    pango_layout_set_font_description(layout.get(), font);
    return layout;
}

int32_t MissingGlyphs(PangoLayout* layout) { return pango_layout_get_unknown_glyphs_count(layout); }

FontCachesScope::~FontCachesScope() {
    pango_cairo_font_map_set_default(nullptr);  // Pango's fonts first: they hold cairo's and fontconfig's
    cairo_debug_reset_static_data();
    FcFini();
}

std::string OverlayFontFamily() { return HasBoldFamily("Consolas") ? "Consolas" : "DejaVu Sans Mono"; }

}  // namespace wsse
