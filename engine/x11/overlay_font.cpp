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
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    UniquePattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* matched = nullptr;
    return match && FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) == FcResultMatch &&
           FcStrCmpIgnoreCase(matched, reinterpret_cast<const FcChar8*>(family)) == 0;
}

}  // namespace

FontCachesScope::~FontCachesScope() {
    cairo_debug_reset_static_data();
    FcFini();
}

std::string OverlayFontFamily() { return HasBoldFamily("Consolas") ? "Consolas" : "DejaVu Sans Mono"; }

}  // namespace wsse
