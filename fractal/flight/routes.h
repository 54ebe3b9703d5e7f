#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fractal {

// A point at which the aim of a flight moves on, once the zoom passes `zoom`.
struct RouteWaypoint {
    double zoom;     // magnification (3 / view height) beyond which this waypoint is taken
    double centreX;
    double centreY;
};

// One destination of the zoom flight.
struct Route {
    double centreX;
    double centreY;
    double maxZoom;                    // the flight to this route ends near this magnification
    const char* name;                  // UTF-8; treat null as ""
    const RouteWaypoint* waypoints;    // null, or waypointCount entries ordered by rising zoom
    int32_t waypointCount;
    int32_t number;                    // 1-based; 0 in the constant table, filled in by copies
};

constexpr int32_t kRouteCount = 39;

// The built-in destinations, index 0..38; every entry's number is 0.
std::span<const Route, kRouteCount> RouteTable();

// The working copy of the table: every entry with number = index + 1.
Route NumberedRoute(int32_t index);

// Every route in table order.
std::vector<Route> AllRoutes();

// The route /route:N asks for: index (N - 1) mod 39 with number N kept as given,
// so 40 flies the first entry but still shows 40. Nothing for N < 1.
std::optional<Route> SelectRoute(int32_t number);

}  // namespace fractal
