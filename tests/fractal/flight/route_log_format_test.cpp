/*
 * Checks the text of the route log to the byte, the mapping of a clicked pixel to the complex
 * plane, and the folder and file name the log goes to. A click becomes a plane point with a depth
 * through ClickToPlane, and RouteLogClickLine turns such a point into a line of text.
 */
#include "fractal/flight/route_log_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fractal {
namespace {

TEST(RouteLogFormatTest, HeaderNamesTheRoute) {
    EXPECT_EQ(RouteLogHeader(40, "Seahorse Valley"), "# route=40 (Seahorse Valley)\n# zoom_depth, cx, cy\n");
    // A null name leaves the parentheses empty.
    EXPECT_EQ(RouteLogHeader(3, nullptr), "# route=3 ()\n# zoom_depth, cx, cy\n");
    // The name is written as the UTF-8 bytes it is stored as.
    EXPECT_EQ(RouteLogHeader(7, "\xC3\xA9t\xC3\xA9"), "# route=7 (\xC3\xA9t\xC3\xA9)\n# zoom_depth, cx, cy\n");
}

TEST(RouteLogFormatTest, LinesWriteDepthInScientificFormAndCoordinatesExactly) {
    const ClickPoint click{-0.74364388703715904, 0.13182590420531198, 2 / 3e-5};
    const std::string line = RouteLogClickLine(click);
    EXPECT_EQ(line, "6.666667e+04, -0.743643887037159, 0.13182590420531198\n");

    // Every coordinate reads back to the same double.
    const ClickPoint awkward{0.1 + 0.2, -1.0 / 3.0, 1e10};
    // The first strtod stops at the comma, so end + 1 steps over it and strtod itself skips the
    // space that follows. The depth keeps six decimals, so 1e10 is used because it survives that
    // rounding.
    const std::string text = RouteLogClickLine(awkward);
    char* end = nullptr;
    EXPECT_EQ(std::strtod(text.c_str(), &end), 1e10);
    EXPECT_EQ(std::strtod(end + 1, &end), awkward.x);
    EXPECT_EQ(std::strtod(end + 1, &end), awkward.y);

    EXPECT_EQ(RouteLogExitLine(2.0 / 3.0, -0.5, 0.25), "# EXIT at zoom=6.666667e-01, center=(-0.5, 0.25)\n");
}

TEST(RouteLogFormatTest, ClickMapsThePixelsTopLeftCornerIntoThePlane) {
    RenderParams view;
    view.centerX = -0.5;
    view.centerY = 0.25;
    view.viewHeight = 2.0;
    view.aspectRatio = 1.5f;
    struct Case {
        int x, y;
        double re, im;
    };
    // 300 x 200 pixels show real parts -2 .. 1 and imaginary parts -0.75 .. 1.25, rows downward.
    const Case cases[] = {{150, 100, -0.5, 0.25}, {0, 0, -2.0, -0.75}, {300, 200, 1.0, 1.25}, {75, 150, -1.25, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Pixel (75, 150) lies at -2 + 75 / 300 * 3 = -1.25 and -0.75 + 150 / 200 * 2 = 0.75. The
        // depth is the same for all four pixels.
        const ClickPoint click = ClickToPlane(view, c.x, c.y, 300, 200);
        EXPECT_DOUBLE_EQ(click.x, c.re);
        EXPECT_DOUBLE_EQ(click.y, c.im);
        EXPECT_DOUBLE_EQ(click.depth, 1.0);
    }
}

TEST(RouteLogFormatTest, LogLivesInInteractiveBesideTheProgram) {
    EXPECT_EQ(RouteLogFolder(L"C:\\Program Files\\Orbelle\\Orbelle.scr"), L"C:\\Program Files\\Orbelle\\interactive");
    // A bare file name has no folder part, so the result is a relative path.
    EXPECT_EQ(RouteLogFolder(L"Orbelle.scr"), L"interactive");
    EXPECT_EQ(RouteLogPath(L"C:\\x\\interactive", 40), L"C:\\x\\interactive\\route_40.log");
}

}  // namespace
}  // namespace fractal
