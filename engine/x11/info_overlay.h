#pragma once
#include <cairo/cairo.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/overlay/overlay_layout.h"
#include "engine/overlay/system_info.h"
#include "engine/x11/coverage_surface.h"
#include "engine/x11/x11_owners.h"

namespace wsse {

// The drifting information lines of the module, drawn with Pango and cairo
// by the Windows overlay's rules (engine/overlay/overlay_layout.h): processor with
// its usage, adapter and size, and the status line, in a bold monospaced
// font (with fontconfig's fallback for the scripts it lacks), with the same
// outline shadow and the same alpha levels. There is no settings key in a
// module, so the settings hint is left out.
class InfoOverlay {
public:
    // Lays the overlay out for the render size; now is the loop's time, from which it drifts.
    void Setup(int32_t renderWidth, int32_t renderHeight, const SystemInfo& info, double now);
    void Draw(cairo_t* canvas, const wchar_t* statusText, double cpuUsage, double now);
    // The lines of the last Draw, as UTF-8.
    std::span<const std::string> LastLines() const { return std::span(lines_.data(), lineCount_); }

private:
    void DrawPass(int32_t originX, int32_t originY);

    CoverageSurface surface_;
    std::string family_;
    UniqueFontDescription font_;
    // One layout per line on the surface: a line whose text stays is not shaped again.
    std::array<UniquePangoLayout, 3> layouts_;
    int32_t fontHeight_ = 0;
    int32_t driftRange_ = 0;
    double startTime_ = 0;
    wchar_t cpuLine_[kOverlayLineCapacity] = {};
    wchar_t gpuLine_[kOverlayLineCapacity] = {};
    std::array<std::string, 3> lines_;
    size_t lineCount_ = 0;
};

}  // namespace wsse
