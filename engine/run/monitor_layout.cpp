/*
 * Works out monitor rectangles and picture crops from sizes alone. LayoutEmulatedMonitors places a
 * centred row of simulated monitors, RenderingMonitorIndex picks the largest of a list, and
 * MirrorSourceRect cuts the rendered picture to another monitor's shape.
 */
#include "engine/run/monitor_layout.h"

#include <algorithm>

namespace wsse {

namespace {

constexpr int32_t kMinEmulated = 2;
constexpr int32_t kMaxEmulated = 4;
constexpr int32_t kGap = 16;
constexpr int32_t kMargin = 40;
constexpr float kAspects[kMaxEmulated] = {16.0f / 9.0f, 4.0f / 3.0f, 7.0f / 3.0f, 1.6f};

// The widths for height h (32-bit float products, truncated) and their total with the gaps.
int32_t LayOutWidths(int32_t count, int32_t height, int32_t (&widths)[kMaxEmulated]) {
    int32_t total = kGap * (count - 1);
    for (int32_t i = 0; i < count; ++i) {
        widths[i] = static_cast<int32_t>(static_cast<float>(height) * kAspects[i]);
        total += widths[i];
    }
    return total;
}

// Widened before multiplying, so large sizes do not overflow 32 bits.
int64_t Area(const MonitorRect& monitor) { return int64_t{monitor.width} * monitor.height; }

}  // namespace

std::vector<MonitorRect> LayoutEmulatedMonitors(int32_t count, int32_t screenWidth, int32_t screenHeight) {
    const int32_t n = std::clamp(count, kMinEmulated, kMaxEmulated);
    int32_t height = static_cast<int32_t>(int64_t{screenHeight} * 45 / 100);
    int32_t widths[kMaxEmulated] = {};
    // Two monitors on a 1920 x 1080 screen get height 486 and widths 864 and 648, in total 1528
    // with the gap. That fits the room of 1880, so they start at x = 196 and x = 1076, with y =
    // 297.
    int32_t total = LayOutWidths(n, height, widths);
    const int32_t room = screenWidth - kMargin;
    if (total > room) {
        // Only the monitors shrink; the gaps stay, so the total may still overshoot a little.
        // A screen narrower than the margin would give a negative height; it gets empty monitors instead.
        height = std::max(0, static_cast<int32_t>(static_cast<float>(room) / static_cast<float>(total) *
                                                  static_cast<float>(height)));
        total = LayOutWidths(n, height, widths);
    }
    int32_t x = (screenWidth - total) / 2;
    const int32_t y = (screenHeight - height) / 2;
    std::vector<MonitorRect> monitors;
    for (int32_t i = 0; i < n; ++i) {
        monitors.push_back({x, y, x + widths[i], y + height, widths[i], height});
        x += widths[i] + kGap;
    }
    return monitors;
}

int32_t RenderingMonitorIndex(const std::vector<MonitorRect>& monitors) {
    int32_t best = 0;
    for (size_t i = 1; i < monitors.size(); ++i) {
        // The strict comparison keeps the earliest of equally large monitors. An empty list also
        // answers 0, so a caller must check for that before indexing.
        if (Area(monitors[i]) > Area(monitors[best])) best = static_cast<int32_t>(i);
    }
    return best;
}

SourceRect MirrorSourceRect(int32_t renderWidth, int32_t renderHeight, int32_t monitorWidth, int32_t monitorHeight) {
    SourceRect source{0, 0, renderWidth, renderHeight};
    // Guards the divisions below; with such a size the whole picture is returned uncropped.
    if (renderHeight <= 0 || monitorHeight <= 0 || monitorWidth <= 0) return source;
    const float sourceAspect = static_cast<float>(renderWidth) / static_cast<float>(renderHeight);
    const float monitorAspect = static_cast<float>(monitorWidth) / static_cast<float>(monitorHeight);
    // A picture wider than the monitor loses its sides: 1920 x 1080 on 1024 x 768 keeps 1440
    // columns from x = 240. A narrower one loses top and bottom: on 2000 x 1000 it keeps 960 rows
    // from y = 60. Equal shapes keep everything.
    if (sourceAspect > monitorAspect) {
        source.width = static_cast<int32_t>(static_cast<float>(renderHeight) * monitorAspect);
        source.x = (renderWidth - source.width) / 2;
    } else if (sourceAspect < monitorAspect) {
        source.height = static_cast<int32_t>(static_cast<float>(renderWidth) / monitorAspect);
        source.y = (renderHeight - source.height) / 2;
    }
    return source;
}

}  // namespace wsse
