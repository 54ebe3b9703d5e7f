/*
 * Holds the flight's built-in destinations in one constant table and hands them out as a view of
 * that table or as numbered copies. An entry's position decides its number, so the stored number
 * stays 0 and is filled in only on the copies. Those copies can be shuffled or renumbered without
 * touching the table, but their name and waypoint pointers still lead to the constants here.
 */
#include "fractal/flight/routes.h"

namespace fractal {

namespace {

// The last waypoint of each list is its route's centre, so a flight that started
// aimed elsewhere still ends on the stored destination.
constexpr RouteWaypoint kValleySpiralWaypoints[] = {
    {180, -0.7455346298398886, 0.11106931577290814},
    {2100, -0.745476423751562, 0.11103309690884382},
};

// The zooms must rise, because the navigator takes waypoints strictly in order and stops at the
// first one not yet passed. The first is taken once 3 / view height exceeds 380, a view about
// 0.0079 high.
constexpr RouteWaypoint kMiniMandelbrotWaypoints[] = {
    {380, -0.15241435826802358, 1.029330546251168},
    {890, -0.15240415410426306, 1.0293070935225201},
};

// Inserting or moving an entry renumbers those after it, and so changes what a requested number
// flies to. A waypoint count must match its array's length by hand. With fewer entries than
// kRouteCount this still compiles, leaving zeroed routes at the end.
constexpr Route kRoutes[kRouteCount] = {
    {-0.745067, 0.118346, 1430, "Seahorse Island", nullptr, 0, 0},
    {-0.7445366, 0.1217208, 2000, "Seahorse Tail", nullptr, 0, 0},
    {-0.74453892, 0.12172418, 10000, "Seahorse Double Hook", nullptr, 0, 0},
    {-0.744539761, 0.121724001, 160000, "Seahorse Period-43", nullptr, 0, 0},
    {-0.7445398671, 0.1217237421, 2560000, "Seahorse Cusp", nullptr, 0, 0},
    {-0.74453985651, 0.12172377365, 32600000, "Seahorse Julia Set", nullptr, 0, 0},
    {-0.170337, -1.06506, 78000, "Tendrils", nullptr, 0, 0},
    {0.42884, -0.231345, 78000, "Eastern Boundary", nullptr, 0, 0},
    {-1.62917, -0.0203968, 78000, "Western Antenna", nullptr, 0, 0},
    {-0.761574, -0.0847596, 78000, "Spiral Galaxy", nullptr, 0, 0},
    {-0.7746806106269039, -0.1374168856037867, 664000000000, "Deep Detail", nullptr, 0, 0},
    {-1.04180483110546, 0.346342664848392, 10000, "Ossilune 1", nullptr, 0, 0},
    {-0.751095959125087, -0.116817186889238, 10000, "Ossilune 2", nullptr, 0, 0},
    {-0.812223315621338, -0.185453926110785, 10000, "Ossilune 3", nullptr, 0, 0},
    {-1.748764576304968, 0.0, 10000000, "Needle Minibrot", nullptr, 0, 0},
    {-1.7691103754637674, 0.00902038822802344, 10000000, "Deep Needle", nullptr, 0, 0},
    {-1.7487645201947886, 3.039776013681214e-13, 1000000000000, "Period-189", nullptr, 0, 0},
    {-0.16016174539934025, 1.0375719438634177, 12500000000, "Embedded Julia", nullptr, 0, 0},
    {-1.9854406434, 0.0, 2300, "Flower", nullptr, 0, 0},
    {-0.764140113, -0.09488865, 3500, "Spiral", nullptr, 0, 0},
    {-1.7754446326, -0.0046148166, 1300, "Lightning Storm", nullptr, 0, 0},
    {-0.7473278619, 0.1003012304, 9050, "Vortex", nullptr, 0, 0},
    {-0.0865673632, -0.6563693169, 1300, "Portals", nullptr, 0, 0},
    {-0.776592847, -0.136640848, 20000, "Sun", nullptr, 0, 0},
    {-0.2175429922, -1.1144508288, 9000, "Tendrils II", nullptr, 0, 0},
    {-1.4011551890920506, 0.0, 1000000, "Feigenbaum Point", nullptr, 0, 0},
    {-1.74006238257934, 0.028175339779211, 10000000, "Ultra Zoom", nullptr, 0, 0},
    {-0.743643887037151, 0.131825904205312, 100000, "Seahorse Valley", nullptr, 0, 0},
    {-0.101096363845572, 0.956286510809142, 100000000, "Satellite Minibrot", nullptr, 0, 0},
    {-0.745476423751562, 0.11103309690884382, 9800000000, "Customized Valley Spiral", kValleySpiralWaypoints, 2, 0},
    {-0.748451671109223, 0.06569501910469282, 9400000000, "Customized Cusp Spiral", nullptr, 0, 0},
    {-1.2513880090433196, 0.029129573513650843, 3160000000, "Customized Bulb Spiral", nullptr, 0, 0},
    {0.2652335610874348, 0.0030554804865125153, 9400000000, "Customized East Spiral", nullptr, 0, 0},
    {-0.15240415410426306, 1.0293070935225201, 10000000, "Customized Mini-Mandelbrot", kMiniMandelbrotWaypoints, 2, 0},
    {-0.235125, 0.827215, 5000, "Northern Filament", nullptr, 0, 0},
    {-0.5390015, 0.5922003, 2000, "Period-3 Spiral", nullptr, 0, 0},
    {-0.750222, 0.031161, 5000, "Cardioid Cusp", nullptr, 0, 0},
    {-1.9408, 0.01405, 10000, "Far West Antenna", nullptr, 0, 0},
    {-1.768778833, 0.001738996, 1000000, "Period-3 Deep", nullptr, 0, 0},
};

}  // namespace

std::span<const Route, kRouteCount> RouteTable() { return std::span<const Route, kRouteCount>(kRoutes); }

Route NumberedRoute(int32_t index) {
    // The index is not checked, so it must lie in 0..kRouteCount - 1.
    Route route = kRoutes[index];
    route.number = index + 1;
    return route;
}

std::vector<Route> AllRoutes() {
    std::vector<Route> routes;
    routes.reserve(kRouteCount);
    // Numbers are set before the caller shuffles the list, so each route keeps its table number
    // wherever it lands.
    for (int32_t i = 0; i < kRouteCount; ++i) routes.push_back(NumberedRoute(i));
    return routes;
}

std::optional<Route> SelectRoute(int32_t number) {
    // The navigator takes an empty answer as no forced route and picks from its shuffled list
    // instead. Leaving here also keeps the remainder below from going negative.
    if (number < 1) return std::nullopt;
    // For 80, (80 - 1) % 39 is 1, the second entry, shown as number 80.
    Route route = kRoutes[(number - 1) % kRouteCount];
    route.number = number;
    return route;
}

}  // namespace fractal
