/*
 * Turns a click into a point of the plane and builds the lines and paths of a route's log as
 * strings, leaving all file access to the caller.
 */
#include "fractal/flight/route_log_format.h"

#include <algorithm>
#include <cstdio>

namespace fractal {

namespace {

// Lines are short and bounded: a route name is one table entry, numbers are fixed width at most.
template <class... Args>
std::string Format(const char* format, Args... args) {
    char line[512];
    int length = std::snprintf(line, sizeof line, format, args...);
    if (length < 0) return {};
    // snprintf returns the length the whole text would have had, so the cap keeps the copy within
    // the 511 characters written; a longer line loses its end, newline included.
    return std::string(line, std::min<size_t>(static_cast<size_t>(length), sizeof line - 1));
}

}  // namespace

ClickPoint ClickToPlane(const RenderParams& view, int x, int y, int width, int height) {
    ClickPoint click;
    // The cast avoids integer division, which would give 0 for any pixel inside the picture. Pixel
    // 600 of 800 gives 0.75 - 0.5, a quarter of the view's width right of the centre.
    click.x = view.centerX + view.aspectRatio * (static_cast<double>(x) / width - 0.5) * view.viewHeight;
    click.y = view.centerY + (static_cast<double>(y) / height - 0.5) * view.viewHeight;
    click.depth = 2 / view.viewHeight;
    return click;
}

std::string RouteLogHeader(int routeNumber, const char* routeName) {
    return Format("# route=%d (%s)\n", routeNumber, routeName ? routeName : "") + "# zoom_depth, cx, cy\n";
}

std::string RouteLogClickLine(const ClickPoint& click) {
    return Format("%.6e, %.17g, %.17g\n", click.depth, click.x, click.y);
}

std::string RouteLogExitLine(double depth, double centerX, double centerY) {
    return Format("# EXIT at zoom=%.6e, center=(%.17g, %.17g)\n", depth, centerX, centerY);
}

std::wstring RouteLogFolder(std::wstring_view programPath) {
    const size_t slash = programPath.rfind(L'\\');
    // The backslash stays with the folder; a path without one yields the relative "interactive".
    const std::wstring_view folder = slash == std::wstring_view::npos ? std::wstring_view{} : programPath.substr(0, slash + 1);
    return std::wstring(folder) + L"interactive";
}

std::wstring RouteLogPath(std::wstring_view folder, int routeNumber) {
    return std::wstring(folder) + L"\\route_" + std::to_wstring(routeNumber) + L".log";
}

}  // namespace fractal
