#pragma once
#include <string>

namespace wsse {

// The family of the overlay's bold monospaced font, found through
// fontconfig: Consolas where it is installed, else DejaVu Sans Mono.
std::string OverlayFontFamily();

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
