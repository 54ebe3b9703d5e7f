#pragma once
#include <string>
#include <string_view>

#include "fractal/frame/render_params.h"

namespace fractal {

// A click of interactive mode in the complex plane.
struct ClickPoint {
    double x = 0;      // real part
    double y = 0;      // imaginary part
    double depth = 0;  // zoom depth of the view, 2 / viewHeight
};

// The plane point under window pixel (x, y) of a width x height picture: the
// pixel's top-left corner, rows growing toward larger imaginary parts as in
// the renderer.
ClickPoint ClickToPlane(const RenderParams& view, int x, int y, int width, int height);

// The two header lines of a route log.
std::string RouteLogHeader(int routeNumber, const char* routeName);

// One line per left click; "%.17g" gives back each double exactly.
std::string RouteLogClickLine(const ClickPoint& click);

// The last line, written when interactive mode ends.
std::string RouteLogExitLine(double depth, double centerX, double centerY);

// The log folder beside a program file: its path cut after the last backslash, then "interactive".
std::wstring RouteLogFolder(std::wstring_view programPath);

// The log file of a route in that folder.
std::wstring RouteLogPath(std::wstring_view folder, int routeNumber);

}  // namespace fractal
