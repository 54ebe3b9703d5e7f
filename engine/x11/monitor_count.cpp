/*
 * Asks Xinerama for the screen rectangles and counts the distinct ones, answering 1 when there is
 * no list to count.
 */
#include "engine/x11/monitor_count.h"

#include <X11/extensions/Xinerama.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace wsse {

int32_t MonitorCount(Display* display) {
    if (!XineramaIsActive(display)) return 1;
    int count = 0;
    const std::unique_ptr<XineramaScreenInfo, int (*)(void*)> screens(XineramaQueryScreens(display, &count), XFree);
    if (!screens || count <= 0) return 1;
    std::vector<std::tuple<int, int, int, int>> rectangles;
    for (int i = 0; i < count; ++i) {
        const XineramaScreenInfo& s = screens.get()[i];
        rectangles.emplace_back(s.x_org, s.y_org, s.width, s.height);
    }
    // std::unique drops only neighbouring equals, so the sort comes first: (0,0,1920,1080) listed
    // twice and (1920,0,1920,1080) once give 2.
    std::sort(rectangles.begin(), rectangles.end());
    return static_cast<int32_t>(std::unique(rectangles.begin(), rectangles.end()) - rectangles.begin());
}

}  // namespace wsse
