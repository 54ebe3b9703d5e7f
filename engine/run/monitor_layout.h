#pragma once
#include <cstdint>
#include <vector>

namespace wsse {

// A monitor in virtual-screen pixels; right and bottom are exclusive, width and height are kept
// alongside because every user needs them.
struct MonitorRect {
    int32_t left, top, right, bottom, width, height;
    friend bool operator==(const MonitorRect&, const MonitorRect&) = default;
};

// Side-by-side monitors of mixed shapes (16:9, 4:3, 7:3, 16:10) centred on one screen, for trying
// the multi-monitor paths on a single display. count is held to 2..4.
std::vector<MonitorRect> LayoutEmulatedMonitors(int32_t count, int32_t screenWidth, int32_t screenHeight);

// The monitor that renders: the largest area, the earlier one on ties, 0 for an empty list.
int32_t RenderingMonitorIndex(const std::vector<MonitorRect>& monitors);

// The part of the rendered picture that a mirror monitor shows: cut at the sides or at top and
// bottom to the monitor's shape and centred, never letter-boxed.
struct SourceRect {
    int32_t x, y, width, height;
    friend bool operator==(const SourceRect&, const SourceRect&) = default;
};

SourceRect MirrorSourceRect(int32_t renderWidth, int32_t renderHeight, int32_t monitorWidth, int32_t monitorHeight);

}  // namespace wsse
