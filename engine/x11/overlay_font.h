#pragma once
#include <string>

namespace wsse {

// The family of the overlay's bold monospaced font, found through
// fontconfig: Consolas where it is installed, else DejaVu Sans Mono.
std::string OverlayFontFamily();

}  // namespace wsse
