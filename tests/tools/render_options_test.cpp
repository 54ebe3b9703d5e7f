/*
 * Feeds argument lists to the parser in process and checks the ParseResult that comes back: filled
 * options, a help request or an error text. For still pictures some tests go one step further and
 * turn the options into RenderParams, so that a value is followed from its text to what the
 * renderer receives. Route expectations are computed with the fractal library's own route table,
 * aim search and iteration budget, so the tool has to agree with the flight and not with copied
 * numbers. Good input, the edges of the ranges and refusals have tests of their own, the larger
 * ones driven by tables. The output paths only satisfy the parser; no picture is rendered here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fractal/frame/color_style.h"
#include "fractal/flight/routes.h"
#include "fractal/flight/target_search.h"
#include "fractal/flight/zoom_navigator.h"
#include "tools/render/render_options.h"

namespace render_tool {
namespace {

// Takes the vector by value so that a test can pass a braced list. The list holds the arguments
// alone, without the program name in front.
ParseResult Parse(std::vector<std::string> args) { return ParseRenderOptions(args); }

TEST(RenderOptionsTest, DefaultsGiveTheWholeSetInFullHd) {
    // An output is the one thing without a default: an empty list is refused with "no output
    // file", so even the test of the defaults has to name one.
    const ParseResult r = Parse({"--out", "a.png"});
    // This has to be an ASSERT, because the lines after it dereference the options; on failure the
    // parser's message says why they are absent.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->width, 1920);
    EXPECT_EQ(r.options->height, 1080);
    EXPECT_EQ(r.options->iterations, 1000);
    // 0 stands for "no --threads given". It can't be asked for, since an explicit --threads 0 is
    // among the refused cases below.
    EXPECT_EQ(r.options->threads, 0);
    const fractal::RenderParams p = ToRenderParams(*r.options);
    EXPECT_EQ(p.centerX, -0.5);
    EXPECT_EQ(p.viewHeight, 3.0);
    EXPECT_EQ(p.bailoutRadius, 256.0);
    EXPECT_FLOAT_EQ(p.aspectRatio, 16.0f / 9.0f);
}

TEST(RenderOptionsTest, EveryOptionReachesTheView) {
    // Mixes the spellings on purpose: values as separate arguments and after '=', an upper-case X
    // in the size, a style name in capitals, and a centre whose leading minus must not make it
    // look like an option.
    const ParseResult r =
        Parse({"--center", "-0.743643887037151,0.131825904205312", "--height=3e-5", "--size", "640X480",
               "--iterations", "2000", "--style", "TIA", "--hue", "4", "--phase", "0.25", "--threads",
               "3", "--out", "x.png", "--raw", "x.raw"});
    ASSERT_TRUE(r.options) << r.error;
    const RenderOptions& o = *r.options;
    EXPECT_EQ(o.centerX, -0.743643887037151);  // full double precision
    EXPECT_EQ(o.centerY, 0.131825904205312);
    EXPECT_EQ(o.pngPath, "x.png");
    EXPECT_EQ(o.rawPath, "x.raw");
    EXPECT_EQ(o.threads, 3);
    const fractal::RenderParams p = ToRenderParams(o);
    EXPECT_EQ(p.viewHeight, 3e-5);
    EXPECT_EQ(p.maxIterations, 2000);
    EXPECT_EQ(p.colorStyle, fractal::TIA);
    EXPECT_EQ(p.hueIndex, 4u);
    // 0.25 has an exact float form, so plain equality holds here; the aspect ratio goes through a
    // division and is compared with a tolerance.
    EXPECT_EQ(p.colorPhase, 0.25f);
    EXPECT_FLOAT_EQ(p.aspectRatio, 640.0f / 480.0f);
}

TEST(RenderOptionsTest, StylesByNumberOrName) {
    // Numbers and names must lead to the same enum values, and names match in upper, lower or
    // mixed case. The number after the last style, 5, is refused in the table of bad arguments.
    const std::pair<const char*, int32_t> cases[] = {
        {"0", fractal::Smooth},  {"smooth", fractal::Smooth},   {"contour", fractal::Contour},
        {"2", fractal::Stripe},  {"Stripe", fractal::Stripe},   {"tia", fractal::TIA},
        {"4", fractal::Classic}, {"CLASSIC", fractal::Classic},
    };
    for (auto [text, style] : cases) {
        // --raw alone counts as an output, so no --out is needed.
        const ParseResult r = Parse({"--style", text, "--raw", "a"});
        ASSERT_TRUE(r.options) << text << ": " << r.error;
        EXPECT_EQ(r.options->colorStyle, style) << text;
    }
}

TEST(RenderOptionsTest, HelpWinsOverEverythingElse) {
    // The size here is invalid and comes before --help, and no output is named. Help must still
    // win, so the parser can't return at the first error it meets.
    EXPECT_TRUE(Parse({"--size", "0x0", "--help"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_NE(UsageText().find("--center X,Y"), std::string::npos);
}

// The view a route picture must show: the flight's aim for a forced route,
// its height, and the flight's iteration budget there unless one is given.
struct RouteCase {
    // Without an output; the test appends one.
    std::vector<std::string> args;
    // Counts from 0, while --route counts from 1, so route 28 is entry 27.
    int32_t tableIndex;
    // For a zoom Z this is 3 / Z. It is compared exactly, which works because one division of two
    // exact doubles rounds to the same value as the decimal literal: 3.0 / 50 is 0.06.
    double viewHeight;
    int32_t iterations;
};

TEST(RenderOptionsTest, RouteViewsMatchTheFlight) {
    const auto& table = fractal::RouteTable();
    // Route numbers wrap around a table of 39: 67 gives (67 - 1) % 39 = 27, the same entry as 28,
    // and 40 gives 0. With neither zoom nor height the route's own maxZoom sets the view, and a
    // given height replaces it. The last case puts --iterations before --route to show that the
    // given 750 survives whatever the order.
    const RouteCase cases[] = {
        {{"--route", "28", "--zoom", "1000"}, 27, 3.0 / 1000, fractal::IterationBudget(0.003)},
        {{"--route=67", "--zoom=1000"}, 27, 3.0 / 1000, fractal::IterationBudget(0.003)},  // wraps
        {{"--route", "1"}, 0, 3.0 / table[0].maxZoom, fractal::IterationBudget(3.0 / table[0].maxZoom)},
        {{"--route", "39", "--zoom", "1e9"}, 38, 3e-9, fractal::IterationBudget(3e-9)},
        {{"--route", "40", "--height", "0.5"}, 0, 0.5, fractal::IterationBudget(0.5)},
        {{"--iterations", "750", "--route", "12", "--zoom", "50"}, 11, 0.06, 750},
    };
    for (const RouteCase& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--raw", "a"});
        const ParseResult r = Parse(args);
        ASSERT_TRUE(r.options) << args[0] << ": " << r.error;
        const fractal::Route& route = table[c.tableIndex];
        // The true asks for the forced-route aim. The coordinates must match to the last bit, so
        // the tool has to reach its centre by the same search as the flight and can't use the
        // route's table centre as it stands.
        const fractal::AimPoint aim = *fractal::ChooseAimPoint(route.centreX, route.centreY, true);
        EXPECT_EQ(r.options->centerX, aim.x) << args[0];
        EXPECT_EQ(r.options->centerY, aim.y) << args[0];
        EXPECT_EQ(r.options->viewHeight, c.viewHeight) << args[0];
        EXPECT_EQ(r.options->iterations, c.iterations) << args[0];
    }
}

TEST(RenderOptionsTest, ZoomWithoutRouteSizesTheCentreView) {
    // The same rule as for routes, with no table involved: 3 / 4e6 is a height of 7.5e-7, and the
    // given centre stays untouched.
    const ParseResult r = Parse({"--center", "-0.75,0.1", "--zoom", "4e6", "--out", "a.png"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->centerX, -0.75);
    EXPECT_EQ(r.options->centerY, 0.1);
    EXPECT_EQ(r.options->viewHeight, 3.0 / 4e6);
    EXPECT_EQ(r.options->iterations, 1000);  // only a route brings the flight's budget
}

TEST(RenderOptionsTest, FlightDefaultsAndOverrides) {
    // The capitals in the extension are deliberate: .MP4 must select video just as .mp4 does, and
    // the path must keep its spelling.
    const ParseResult plain = Parse({"--flight", "28", "--out", "flight.MP4"});
    ASSERT_TRUE(plain.options) << plain.error;
    const FlightOptions& f = plain.options->flight;
    // Kept as typed, counted from 1, and not turned into a table index.
    EXPECT_EQ(f.route, 28);
    EXPECT_EQ(f.fps, 60);
    EXPECT_EQ(f.seconds, 0.0);  // until the route has faded out
    EXPECT_FALSE(f.seed);
    EXPECT_FALSE(f.colorStyle);  // the route's own colours
    EXPECT_FALSE(f.hueIndex);
    EXPECT_EQ(f.output, FlightOutput::Video);
    EXPECT_EQ(f.outPath, "flight.MP4");
    EXPECT_EQ(plain.options->width, 1920);
    EXPECT_EQ(plain.options->height, 1080);

    // The seed is the largest 32-bit value; one more is refused below. The trailing slash is what
    // makes the output a folder of PNGs: plain "frames" is refused, and an odd size such as
    // 641x360 is refused for an MP4.
    const ParseResult set = Parse({"--flight=3", "--fps", "30", "--seconds", "2.5", "--seed", "4294967295", "--style",
                                   "contour", "--hue", "0", "--size", "641x361", "--verbose", "--deep", "--out", "frames/"});
    ASSERT_TRUE(set.options) << set.error;
    const FlightOptions& g = set.options->flight;
    EXPECT_EQ(g.fps, 30);
    EXPECT_EQ(g.seconds, 2.5);
    EXPECT_EQ(g.seed, 4294967295u);
    EXPECT_EQ(g.colorStyle, fractal::Contour);
    // Hue 0 is a real choice and must be told apart from no hue at all, which tests false in the
    // plain flight above.
    EXPECT_EQ(g.hueIndex, 0u);
    EXPECT_TRUE(g.verbose);
    EXPECT_TRUE(g.deepDives);
    EXPECT_FALSE(plain.options->flight.deepDives);
    EXPECT_EQ(g.output, FlightOutput::PngFolder);  // PNGs may have odd sizes
}

TEST(RenderOptionsTest, DeepFlightKeepsTheDigitsOfItsPoint) {
    // 31 decimals, far more than the 17 or so significant digits a double can hold. The text
    // itself must therefore be carried along; at great depth the lost digits would move the target
    // out of the view.
    const std::string x = "-0.7436438870371587077806454349369";
    // 1e-3000 lies far below the smallest double, about 4.9e-324, and would become 0 there. This
    // is why the depth is kept as a mantissa and a binary exponent.
    const ParseResult r = Parse({"--flight-to", x + ",1e-40", "--depth", "1e-3000", "--seconds", "10", "--iterations",
                                 "50000", "--size", "1280x720", "--out", "zoom.mp4"});
    ASSERT_TRUE(r.options) << r.error;
    const DeepFlightOptions& deep = r.options->deepFlight;
    EXPECT_TRUE(deep.active);
    // A deep flight counts as a flight too, although no --flight was given.
    EXPECT_TRUE(r.options->IsFlight());
    EXPECT_EQ(deep.targetXText, x);
    EXPECT_EQ(deep.targetYText, "1e-40");
    // The doubles are the rounded companions of the texts, good to about 16 digits.
    EXPECT_DOUBLE_EQ(deep.targetX, -0.7436438870371587);
    EXPECT_DOUBLE_EQ(deep.targetY, 1e-40);
    // Compares logarithms, since the depth itself fits no double: log10(m * 2^e) = log10(m) + e *
    // log10(2). For 1e-3000 and a mantissa from 1 to 2, e is -9966. The tolerance of 1e-9 allows a
    // relative error of about 2e-9 in the depth.
    EXPECT_NEAR(std::log10(deep.depth.Mantissa()) + deep.depth.Exponent() * std::log10(2.0), -3000.0, 1e-9);
    EXPECT_EQ(deep.iterations, 50000);
    EXPECT_EQ(r.options->flight.output, FlightOutput::Video);
}

// The edges of the ranges are in: a centre 4 from the origin on both axes,
// and the smallest height however it is written.
TEST(RenderOptionsTest, TheEdgesOfTheRangesAreTaken) {
    // Three of these spell 1e-100000 in other ways: 0.0001e-99996, 99999 zeros and a 1 after the
    // point, and 10e-100001. A check of the written exponent alone would wrongly refuse the last
    // and know nothing of the second; the limit applies to the value.
    const std::vector<std::vector<std::string>> cases = {
        {"--center", "4,-4", "--out", "a.png"},
        {"--center", "-4.0,0.000", "--height", "1e-100000", "--out", "a.png"},
        {"--height", "0.0001e-99996", "--out", "a.png"},
        {"--height", "0." + std::string(99999, '0') + "1", "--out", "a.png"},
        {"--flight-to", "-4,4", "--depth", "10e-100001", "--seconds", "1", "--out", "v.mp4"},
    };
    for (const std::vector<std::string>& args : cases) {
        const ParseResult r = Parse(args);
        // The message shows only the first 40 characters of the value, because one of them is
        // 100002 characters long.
        EXPECT_TRUE(r.options) << args[0] << " " << args[1].substr(0, 40) << ": " << r.error;
    }
}

struct BadCase {
    std::vector<std::string> args;
    const char* expectedText;  // a piece of the one-line message
};

TEST(RenderOptionsTest, BadArgumentsAreRefusedWithOneLine) {
    // Where two errors meet, the expected text also fixes which one is reported. The --flight-to
    // case with --deep lacks --seconds as well, yet must complain about --deep, so options that
    // don't apply are checked before missing ones. The height cases mirror the accepted edges one
    // step further out: 0.001e-99998 is 1e-100001. Exponents with many digits or leading zeros
    // must not overflow or slip through while being read.
    const BadCase cases[] = {
        {{"--size", "0x10", "--out", "a.png"}, "--size"},
        {{"--size", "100", "--out", "a.png"}, "WIDTHxHEIGHT"},
        {{"--size", "70000x10", "--out", "a.png"}, "--size"},
        {{"--size", "60000x60000", "--out", "a.png"}, "too large"},
        {{"--size", "10x-5", "--out", "a.png"}, "--size"},
        {{}, "no output file"},
        {{"--size", "64x64"}, "no output file"},
        {{"--style", "fancy", "--out", "a.png"}, "unknown --style 'fancy'"},
        {{"--style", "5", "--out", "a.png"}, "--style"},
        {{"--center", "1", "--out", "a.png"}, "--center"},
        {{"--center", "1,y", "--out", "a.png"}, "--center"},
        {{"--center", "nan,0", "--out", "a.png"}, "--center"},
        {{"--height", "0", "--out", "a.png"}, "--height"},
        {{"--height", "inf", "--out", "a.png"}, "--height"},
        {{"--iterations", "0", "--out", "a.png"}, "--iterations"},
        {{"--iterations", "3000000000", "--out", "a.png"}, "--iterations"},
        {{"--iterations", "12.5", "--out", "a.png"}, "--iterations"},
        {{"--hue", "6", "--out", "a.png"}, "--hue"},
        {{"--phase", "-0.1", "--out", "a.png"}, "--phase"},
        {{"--threads", "0", "--out", "a.png"}, "--threads"},
        {{"--out"}, "--out needs a value"},
        {{"--deepness", "2", "--out", "a.png"}, "unknown argument '--deepness'"},
        {{"--route", "0", "--out", "a.png"}, "--route expects a route number from 1, got '0'"},
        {{"--route", "-3", "--out", "a.png"}, "--route"},
        {{"--route", "2.5", "--out", "a.png"}, "--route"},
        {{"--route", "3000000000", "--out", "a.png"}, "--route"},
        {{"--zoom", "0", "--out", "a.png"}, "--zoom expects a magnification above 0"},
        {{"--zoom", "-10", "--out", "a.png"}, "--zoom"},
        {{"--zoom", "nan", "--out", "a.png"}, "--zoom"},
        {{"--zoom", "1e-320", "--out", "a.png"}, "--zoom"},  // 3 / Z is no longer finite
        {{"--route", "5", "--center", "0,0", "--out", "a.png"}, "--route and --center"},
        {{"--center=0,0", "--route=5", "--out", "a.png"}, "--route and --center"},
        {{"--zoom", "10", "--height", "0.3", "--out", "a.png"}, "--zoom and --height"},
        {{"--route", "5", "--zoom", "10"}, "no output file"},
        {{"picture.png"}, "unknown argument 'picture.png'"},
        // A flight takes its views from the flight; the flight's options need one.
        {{"--flight", "28", "--center", "0,0", "--out", "v.mp4"}, "--center does not apply to a --flight"},
        {{"--flight", "28", "--route", "3", "--out", "v.mp4"}, "--route does not apply"},
        {{"--flight", "28", "--raw", "a", "--out", "v.mp4"}, "--raw does not apply"},
        {{"--fps", "30", "--out", "a.png"}, "--fps applies only to a --flight N"},
        {{"--verbose", "--out", "a.png"}, "--verbose applies only"},
        {{"--deep", "--out", "a.png"}, "--deep applies only to a --flight N"},
        {{"--flight-to", "0,1", "--depth", "1e-30", "--deep", "--out", "z.mp4"}, "--deep does not apply to a --flight-to"},
        {{"--flight", "28", "--verbose=1", "--out", "v.mp4"}, "--verbose takes no value"},
        {{"--flight", "0", "--out", "v.mp4"}, "--flight expects a route number from 1"},
        {{"--flight", "28"}, "no output: give --out FILE.mp4 or --out DIR/"},
        {{"--flight", "28", "--out", "frames"}, "FILE.mp4 or --out DIR/"},
        {{"--flight", "28", "--size", "641x360", "--out", "v.mp4"}, "even width and height, got 641x360"},
        {{"--flight", "28", "--fps", "9", "--out", "v.mp4"}, "--fps expects a whole number from 10 to 240"},
        {{"--flight", "28", "--seconds", "0", "--out", "v.mp4"}, "--seconds"},
        {{"--flight", "28", "--seed", "4294967296", "--out", "v.mp4"}, "--seed"},
        {{"--flight", "28", "--crf", "52", "--out", "v.mp4"}, "--crf"},
        // A deep flight needs its point, depth and length, and takes no seed.
        {{"--flight-to", "0,1", "--seconds", "2", "--out", "v.mp4"}, "--flight-to needs --depth"},
        {{"--flight-to", "0,1", "--depth", "1e-50", "--out", "v.mp4"}, "--flight-to needs --seconds"},
        {{"--flight-to", "0,1", "--depth", "1e-50", "--seconds", "1", "--seed", "3", "--out", "v.mp4"},
         "--seed does not apply to a --flight-to"},
        {{"--flight-to", "0,1", "--depth", "1e-50", "--seconds", "1", "--center", "0,0", "--out", "v.mp4"},
         "--center does not apply to a --flight-to"},
        {{"--flight", "3", "--flight-to", "0,1", "--depth", "1e-9", "--seconds", "1", "--out", "v.mp4"},
         "two kinds of flight"},
        {{"--flight-to", "0,1x", "--depth", "1e-50", "--seconds", "1", "--out", "v.mp4"}, "--flight-to expects X,Y"},
        {{"--flight-to", "0,1", "--depth", "5", "--seconds", "1", "--out", "v.mp4"}, "--depth expects"},
        {{"--flight-to", "0,1", "--depth", "1e-50", "--seconds", "1"}, "no output"},
        {{"--depth", "1e-5", "--out", "a.png"}, "--depth applies only to a --flight-to"},
        // Centres far outside the set, and heights past 1e-100000 however written.
        {{"--center", "1e400,0", "--out", "a.png"}, "--center '1e400,0' is far outside the set"},
        {{"--center", "5,0", "--out", "a.png"}, "far outside the set: X and Y must lie from -4 to 4"},
        {{"--center", "0,-4.000001", "--out", "a.png"}, "far outside the set"},
        {{"--center", "-1e-100001,0", "--out", "a.png"}, "exponents from -100000 to 100000"},
        {{"--flight-to", "0,5", "--depth", "1e-50", "--seconds", "1", "--out", "v.mp4"}, "--flight-to '0,5' is far"},
        {{"--flight-to", "-1e99999,0", "--depth", "1e-50", "--seconds", "1", "--out", "v.mp4"}, "far outside"},
        {{"--height", "0." + std::string(120000, '0') + "1", "--out", "a.png"},
         "from 1e-100000 to the largest double, got '0.000"},
        {{"--height", "0." + std::string(120000, '0') + "1", "--out", "a.png"}, "0000...' (120003 characters)"},
        {{"--height", "0.001e-99998", "--out", "a.png"}, "--height"},
        {{"--height", "1e-0000000000000000000000000100001", "--out", "a.png"}, "--height"},
        {{"--height", "1e-99999999999999999999999999999", "--out", "a.png"}, "--height"},
        {{"--flight-to", "0,1", "--depth", "0.0000000000001e-99990", "--seconds", "1", "--out", "v.mp4"},
         "--depth expects the last view height, below 3 and at least 1e-100000"},
        {{"--flight-to", "0,1", "--depth", "0." + std::string(100000, '0') + "1", "--seconds", "1", "--out", "v.mp4"},
         "(100003 characters)"},
        {{"--flight", "28", "--depth", "1e-5", "--out", "v.mp4"}, "--depth does not apply to a --flight"},
    };
    for (const BadCase& c : cases) {
        const ParseResult r = Parse(c.args);
        EXPECT_FALSE(r.options);
        // A refusal must not look like a help request, which is a result of its own.
        EXPECT_FALSE(r.help);
        EXPECT_NE(r.error.find(c.expectedText), std::string::npos) << r.error;
        // The parser leaves out the line end; the tool's error output, checked in the tool's
        // tests, ends with one.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        // Keeps messages short even for huge values. A height of 120003 characters is quoted by
        // its start and its length, not in full.
        EXPECT_LT(r.error.size(), 200u) << r.error;
    }
}

}  // namespace
}  // namespace render_tool
