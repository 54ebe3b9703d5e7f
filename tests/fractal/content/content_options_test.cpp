/*
 * Checks how the content reads its own options from the raw command line, that the engine's
 * parsers ignore the deep switch, and how a forced route reaches the navigator. Options are found
 * as case-sensitive substrings of the whole line, so they need neither spaces nor a fixed order.
 * Each table row pairs a line with the options expected from it.
 */
#include "fractal/content/content_options.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/run/command_line.h"
#include "fractal/flight/zoom_navigator.h"

namespace fractal {
namespace {

TEST(ContentOptionsTest, ReadsStyleRouteAndInteractiveFromTheWholeLine) {
    struct Case {
        const wchar_t* line;
        // Empty means that no style was given or that its number lies outside 0 to 5. That differs
        // from 0, which is a real choice, so the two must not be merged.
        std::optional<int32_t> style;
        // Here 0 stands for no forced route: a missing switch, missing digits and a negative
        // number all end there. A number too large for int32_t stops at 2147483647 instead of
        // wrapping.
        int32_t route;
        bool interactive;
    };
    const Case cases[] = {
        {L"\"C:\\Windows\\Orbelle.scr\" /s", {}, 0, false},
        {L"Orbelle.scr /s /style:3", 3, 0, false},
        {L"Orbelle.scr /s /style:0", 0, 0, false},          // the auto cycle
        {L"Orbelle.scr /s /style:5", 5, 0, false},
        {L"Orbelle.scr /s /style:6", {}, 0, false},
        {L"Orbelle.scr /s /style:-1", {}, 0, false},
        {L"Orbelle.scr /s /style:", 0, 0, false},            // no digits read as 0
        {L"Orbelle.scr /s /style:x", 0, 0, false},
        {L"Orbelle.scr /s /style:+2", 2, 0, false},
        {L"Orbelle.scr /s /style:2/route:4", 2, 4, false},   // the number stops at a non-digit
        {L"Orbelle.scr /s -style:4", 4, 0, false},
        {L"Orbelle.scr /s /style:6 -style:4", {}, 0, false},  // the slash form wins even when ignored
        {L"Orbelle.scr /s /STYLE:3", {}, 0, false},           // case-sensitive
        {L"Orbelle.scr /s /route:7", {}, 7, false},
        {L"Orbelle.scr /s /route:40", {}, 40, false},
        {L"Orbelle.scr /s /route:0", {}, 0, false},
        {L"Orbelle.scr /s /route:", {}, 0, false},
        {L"Orbelle.scr /s /route:-5", {}, 0, false},
        {L"Orbelle.scr /s /route:99999999999", {}, 2147483647, false},
        {L"Orbelle.scr /s -route:12abc", {}, 12, false},
        {L"Orbelle.scr /s /route:0 -route:5", {}, 0, false},
        {L"Orbelle.scr /s /interactive", {}, 0, true},
        {L"Orbelle.scr /s -interactive /route:3", {}, 3, true},
        {L"Orbelle.scr /s /Interactive", {}, 0, false},
        {L"Orbelle.scr /s/style:1/route:2/interactive", 1, 2, true},   // substrings, no spaces needed
    };
    for (const Case& c : cases) {
        // The trace gives the line's length and its index in the table, counted from 0, to find
        // the failing row.
        SCOPED_TRACE(testing::Message() << std::wstring(c.line).size() << " chars, case " << (&c - cases));
        ContentOptions options = ReadContentOptions(c.line);
        EXPECT_EQ(options.colorStyleMode, c.style);
        EXPECT_EQ(options.forcedRoute, c.route);
        EXPECT_EQ(options.interactive, c.interactive);
        // The separate query must agree with the full parse for every row.
        EXPECT_EQ(HasInteractiveOption(c.line), c.interactive);
    }
}

TEST(ContentOptionsTest, DeepTurnsDivesOnAndNoOtherSwitchDoes) {
    struct Case {
        const wchar_t* line;
        bool deepDives;
    };
    // The false rows hold the other switches of the content and the engine, so a looser match that
    // took one of them for the deep switch would fail here.
    const Case cases[] = {
        {L"Orbelle.scr /s", false},
        {L"Orbelle.scr /s /deep", true},
        {L"Orbelle.scr -deep /s", true},
        {L"Orbelle.scr /s /Deep", false},                          // case-sensitive
        {L"Orbelle.scr /s/route:3/deep", true},                    // substrings, no spaces needed
        {L"Orbelle.scr /s /route:3 /style:2 /interactive", false},
        {L"Orbelle.scr /s /lang:de /emu:3 /screenshot:5:C:\\shots", false},
        {L"Orbelle.scr /install /silent /filesonly", false},
        {L"Orbelle.scr /u /silent", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(ReadContentOptions(c.line).deepDives, c.deepDives);
    }
    // The other options read as without it.
    const ContentOptions withDeep = ReadContentOptions(L"Orbelle.scr /s /deep /style:2 /route:7 /interactive");
    EXPECT_EQ(withDeep.colorStyleMode, 2);
    EXPECT_EQ(withDeep.forcedRoute, 7);
    EXPECT_TRUE(withDeep.interactive);

    // The engine's parsers pass over it: it is no run mode, no install and no uninstall.
    uint64_t handle = 1;
    // With only the deep switch present, the run mode falls to Settings. The handle starts at 1,
    // so the 42 checked below can only come from parsing the preview argument.
    EXPECT_EQ(wsse::ParseRunMode(L"/deep", handle), wsse::RunMode::Settings);
    EXPECT_EQ(wsse::ParseRunMode(L"/s /deep", handle), wsse::RunMode::FullScreen);
    EXPECT_EQ(wsse::ParseRunMode(L"/deep /p 42", handle), wsse::RunMode::Preview);
    EXPECT_EQ(handle, 42u);
    EXPECT_FALSE(wsse::IsInstallSwitch(L"/deep"));
    EXPECT_FALSE(wsse::IsUninstallSwitch(L"/deep"));
}

// The forced number is reported unchanged as routeIndex, while the name and centre come from the
// first route. Code that uses routeIndex to look up a route must therefore not assume that it lies
// within the table.
TEST(ContentOptionsTest, RouteFortyFliesTheFirstEntryButShowsForty) {
    ContentOptions options = ReadContentOptions(L"Orbelle.scr /s /route:40");
    // A fixed seed keeps the run repeatable.
    std::mt19937 random(1);
    ZoomNavigator navigator(random);
    // The forced route has to be set before Reset so that it is in place when the flight is set
    // up.
    navigator.forcedRoute = options.forcedRoute;
    navigator.Reset(8, 0);
    RenderParams view;
    // Advancing by 0 fills the view without moving time on, so the centre can be compared exactly.
    navigator.Advance(0, view);
    EXPECT_EQ(view.routeIndex, 40);
    EXPECT_STREQ(view.routeName, "Seahorse Island");
    EXPECT_EQ(view.centerX, -0.745067);   // its centre is inside the set
    EXPECT_EQ(view.centerY, 0.118346);
}

}  // namespace
}  // namespace fractal
