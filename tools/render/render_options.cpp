/*
 * Turns the command line into settled render options, or into one message saying why it can't.
 * Each row of kOptions ties an option to an Apply function, which checks the text and stores it in
 * a Request. Only when every argument is read is the kind of run known; then come the scope
 * checks, what a deep flight needs, and SettleFlight or SettleView. No Apply function looks at
 * what another has stored, so the options may come in any order. UsageText prints its option list
 * from the same table, and ToRenderParams copies the result into the renderer's parameters.
 */
#include "tools/render/render_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "fractal/frame/color_style.h"
#include "fractal/deep/decimal_text.h"
#include "fractal/shading/hue_palette.h"
#include "fractal/flight/routes.h"
#include "fractal/content/status_text.h"
#include "fractal/flight/target_search.h"
#include "fractal/flight/zoom_navigator.h"

namespace render_tool {
namespace {

// What the command line asked for. The view is only settled once every option
// is read, because --route, --center, --zoom and --height decide it together.
struct Request {
    RenderOptions options;
    // Zero can stand for none because ApplyRoute takes numbers from 1 and ApplyZoom only values
    // above 0.
    int32_t route = 0;        // --route; 0: none
    double zoom = 0.0;        // --zoom; 0: none
    // These flags tell a value that was given from a default left alone. With --route, an explicit
    // --iterations 1000 must win over the route's own budget, though it equals the default.
    bool centerGiven = false;
    bool heightGiven = false;
    bool iterationsGiven = false;
    bool styleGiven = false;
    bool hueGiven = false;
    bool depthGiven = false;
};

// An empty message means the value was taken.
using Apply = std::string (*)(Request&, std::string_view);

// Which kinds of run an option belongs to.
enum Scope : unsigned {
    // Each kind of run is one bit, so a scope can name several: Flight is 2 | 4 = 6 and Any is 7.
    // A new kind needs the next free bit and a place in Any.
    Still = 1,
    RouteFlight = 2,  // --flight N
    DeepFlight = 4,   // --flight-to X,Y
    Flight = RouteFlight | DeepFlight,
    Any = Still | Flight,
};

// One row serves three readers: the parser takes name, value and apply, CheckScopes takes scope,
// and UsageText takes name, value and help.
struct OptionSpec {
    std::string_view name;
    std::string_view value;   // empty: a switch that takes no value
    std::string_view help;
    Apply apply;
    unsigned scope = Scope::Any;
};

// The whole text must be one finite number. from_chars skips no blanks, takes no leading plus and
// ignores the locale. The end check refuses "1.5x", isfinite refuses "inf" and "nan", and 1e400
// fails through ec.
std::optional<double> ParseDouble(std::string_view text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Takes decimal digits with an optional minus. "12.5" stops at the point and fails the end check;
// a number past int64_t fails through ec, and so does an empty text.
std::optional<int64_t> ParseInteger(std::string_view text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An integer in [low, high], or nothing.
std::optional<int32_t> ParseBounded(std::string_view text, int64_t low, int64_t high) {
    // The range is checked in 64 bits before the value is narrowed; otherwise 4294967297 would
    // wrap to 1 and pass. Callers must keep both bounds within int32_t.
    const std::optional<int64_t> value = ParseInteger(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return static_cast<int32_t>(*value);
}

// The value as the message shows it: a long one (a height with thousands of
// zeros) by its start and its length, so the message stays one short line.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShownCharacters = 40;
    std::string quoted(1, '\'');
    // A text of 40 characters is shown whole; one of 5000 gives its first 40, then "...' (5000
    // characters)".
    quoted.append(text.substr(0, kShownCharacters));
    if (text.size() <= kShownCharacters) return quoted + '\'';
    return quoted + "...' (" + std::to_string(text.size()) + " characters)";
}

// The smallest view height the tool takes, as the messages write it.
std::string SmallestHeightText() { return "1e-" + std::to_string(fractal::deep::kMaxDecimalExponent); }

// A coordinate with any number of digits: its nearest double, and the text.
std::optional<double> ParseCoordinate(std::string_view text) {
    // ParseDecimal decides whether the text is a number at all, since ParseDouble also fails on
    // good numbers that a double cannot hold.
    const std::optional<fractal::deep::FloatExp> exact = fractal::deep::ParseDecimal(text);
    if (!exact) return std::nullopt;
    // from_chars rounds correctly where the value is in range, so views
    // within doubles stay exactly what they were.
    const std::optional<double> rounded = ParseDouble(text);
    // For a number such as 1e400, ParseDouble gives nothing and the wide-exponent value is
    // converted instead.
    return rounded ? *rounded : exact->ToDouble();
}

// A point X,Y with any number of digits; false if it is not two decimal numbers.
bool ParsePoint(std::string_view v, double& x, double& y, std::string& xText, std::string& yText) {
    const std::size_t comma = v.find(',');
    if (comma == std::string_view::npos) return false;
    const std::optional<double> px = ParseCoordinate(v.substr(0, comma));
    const std::optional<double> py = ParseCoordinate(v.substr(comma + 1));
    if (!px || !py) return false;
    // The outputs are written only after both halves have parsed, so a malformed point leaves them
    // as they were. The texts keep the digits that the doubles round away.
    x = *px;
    y = *py;
    xText = v.substr(0, comma);
    yText = v.substr(comma + 1);
    return true;
}

// Reads the point of `option` (--center, --flight-to); an empty message if it
// is two decimal numbers near enough to the set to show any of it.
std::string ApplyPoint(std::string_view option, std::string_view v, double& x, double& y, std::string& xText,
                       std::string& yText) {
    const std::string name(option);
    if (!ParsePoint(v, x, y, xText, yText)) {
        return name + " expects X,Y as two decimal numbers (exponents from -" +
               std::to_string(fractal::deep::kMaxDecimalExponent) + " to " +
               std::to_string(fractal::deep::kMaxDecimalExponent) + "), got " + Quoted(v);
    }
    // A coordinate past the double range rounds to infinity, which is out too.
    if (std::abs(x) > kMaxCentreCoordinate || std::abs(y) > kMaxCentreCoordinate) {
        // The cast to int drops the six decimals that std::to_string would print for a double. The
        // limit itself is still accepted.
        const std::string limit = std::to_string(static_cast<int>(kMaxCentreCoordinate));
        return name + " " + Quoted(v) + " is far outside the set: X and Y must lie from -" + limit + " to " + limit;
    }
    return {};
}

// The centre is kept twice, as doubles and as text: a double holds about 17 significant digits,
// and a deep view needs more to tell its points apart.
std::string ApplyCenter(Request& r, std::string_view v) {
    RenderOptions& o = r.options;
    if (std::string error = ApplyPoint("--center", v, o.centerX, o.centerY, o.centerXText, o.centerYText);
        !error.empty()) {
        return error;
    }
    r.centerGiven = true;
    return {};
}

// Besides storing the target, this sets `active`, which later makes the run a deep flight.
std::string ApplyFlightTo(Request& r, std::string_view v) {
    DeepFlightOptions& d = r.options.deepFlight;
    if (std::string error = ApplyPoint("--flight-to", v, d.targetX, d.targetY, d.targetXText, d.targetYText);
        !error.empty()) {
        return error;
    }
    d.active = true;
    return {};
}

std::string ApplyDepth(Request& r, std::string_view v) {
    // `h` is tested before it is read, and both ends are strict: 3 and 0 are refused, 2.9 and
    // 1e-50 are taken. The depth stays a FloatExp, because 1e-400 has no double.
    const std::optional<fractal::deep::FloatExp> h = fractal::deep::ParseDecimal(v);
    // Deeper than the whole set, and no deeper than the heights a still takes.
    if (!h || !(*h < fractal::deep::FloatExp(3.0)) || !(fractal::deep::FloatExp(0.0) < *h)) {
        return "--depth expects the last view height, below 3 and at least " + SmallestHeightText() +
               " (e.g. 1e-50), got " + Quoted(v);
    }
    r.options.deepFlight.depth = *h;
    r.depthGiven = true;
    return {};
}

std::string ApplyHeight(Request& r, std::string_view v) {
    RenderOptions& o = r.options;
    const std::optional<fractal::deep::FloatExp> h = fractal::deep::ParseDecimal(v);
    if (!h || !(fractal::deep::FloatExp(0.0) < *h) || !std::isfinite(h->ToDouble())) {
        return "--height expects a view height above 0, from " + SmallestHeightText() +
               " to the largest double, got " + Quoted(v);
    }
    // The height is kept in two forms. For 1e-5 both hold the same double; for 1e-400 ParseDouble
    // gives nothing, so viewHeight becomes 0 and only exactHeight carries the value. Code that
    // handles deep views must therefore read exactHeight.
    const std::optional<double> rounded = ParseDouble(v);
    o.viewHeight = rounded ? *rounded : 0.0;
    o.exactHeight = rounded && *rounded > 0.0 ? fractal::deep::FloatExp(*rounded) : *h;
    r.heightGiven = true;
    return {};
}

// Only stores the zoom; SettleView turns it into a height once it knows that --height was not
// given too. At the low end, a zoom of 1e-308 would mean a height of 3e308, past the largest
// double of about 1.8e308.
std::string ApplyZoom(Request& r, std::string_view v) {
    const std::optional<double> z = ParseDouble(v);
    // A zoom so small that 3 / Z overflows has no view to show.
    if (!z || *z <= 0.0 || !std::isfinite(3.0 / *z)) {
        return "--zoom expects a magnification above 0, got " + Quoted(v);
    }
    r.zoom = *z;
    return {};
}

std::string ApplyRoute(Request& r, std::string_view v) {
    const std::optional<int32_t> n = ParseBounded(v, 1, INT32_MAX);
    if (!n) return "--route expects a route number from 1, got " + Quoted(v);
    r.route = *n;
    return {};
}

std::string ApplySize(Request& r, std::string_view v) {
    RenderOptions& o = r.options;
    // Without an x, substr(0, npos) is the whole text, so "1920" parses as a width, but the height
    // stays empty and the value is refused.
    const std::size_t x = v.find_first_of("xX");
    const std::optional<int32_t> w = ParseBounded(v.substr(0, x), 1, kMaxSide);
    const std::optional<int32_t> h =
        x == std::string_view::npos ? std::nullopt : ParseBounded(v.substr(x + 1), 1, kMaxSide);
    if (!w || !h) {
        return "--size expects WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide) + ", got " +
               Quoted(v);
    }
    // The int64_t operand makes the product 64 bits wide; 50000 by 50000 is 2.5 billion, more than
    // an int32_t holds.
    if (int64_t{*w} * *h > kMaxPixels) {
        return "--size " + std::string(v) + " is too large: at most " + std::to_string(kMaxPixels) +
               " pixels";
    }
    o.width = *w;
    o.height = *h;
    return {};
}

std::string ApplyIterations(Request& r, std::string_view v) {
    RenderOptions& o = r.options;
    const std::optional<int32_t> n = ParseBounded(v, 1, INT32_MAX);
    if (!n) return "--iterations expects a whole number from 1, got " + Quoted(v);
    o.iterations = *n;
    r.iterationsGiven = true;
    return {};
}

// A style's name as the option spells it: the status line's short name in lower case.
std::string StyleOptionName(int32_t style) {
    // The cast keeps only the low byte of each wide character, so the short names have to be plain
    // ASCII to come through unchanged.
    std::string name;
    for (const wchar_t* c = fractal::ShortStyleName(style); *c; ++c) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return name;
}

std::string ApplyStyle(Request& r, std::string_view v) {
    RenderOptions& o = r.options;
    std::string lower(v);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Collects the names while comparing, so the list is complete just when no name matched and
    // the error message needs it.
    std::string names;
    for (int32_t i = 0; i < fractal::kColorStyleCount; ++i) {
        const std::string name = StyleOptionName(i);
        if (lower == name) {
            o.colorStyle = i;
            return {};
        }
        names += (i ? ", " : "") + name;
    }
    // Numbers are tried after the names, from 0 to one less than the style count, so "2" picks the
    // third style.
    if (const std::optional<int32_t> n = ParseBounded(v, 0, fractal::kColorStyleCount - 1)) {
        o.colorStyle = *n;
        return {};
    }
    return "unknown --style " + Quoted(v) + ": use 0-" + std::to_string(fractal::kColorStyleCount - 1) + " or " +
           names;
}

// The flag lets SettleFlight tell a chosen style from the default, which must not replace the
// route's. It may be set before the value is checked, because an error ends the parse and discards
// the Request.
std::string ApplyStyleOption(Request& r, std::string_view v) {
    r.styleGiven = true;
    return ApplyStyle(r, v);
}

std::string ApplyHue(Request& r, std::string_view v) {
    RenderOptions& o = r.options;
    // The last index is one less than the count: six hues give 0 to 5. A constant here keeps the
    // check and its message in step.
    constexpr int32_t kLastHue = static_cast<int32_t>(fractal::kHueCount) - 1;
    const std::optional<int32_t> n = ParseBounded(v, 0, kLastHue);
    if (!n) return "--hue expects a number from 0 to " + std::to_string(kLastHue) + ", got " + Quoted(v);
    o.hueIndex = static_cast<uint32_t>(*n);
    r.hueGiven = true;
    return {};
}

// There is no upper limit, and whole turns are not removed here: 2.25 is stored as 2.25.
std::string ApplyPhase(Request& r, std::string_view v) {
    RenderOptions& o = r.options;
    const std::optional<double> t = ParseDouble(v);
    if (!t || *t < 0.0) return "--phase expects a number of turns from 0, got " + Quoted(v);
    o.colorPhase = *t;
    return {};
}

std::string ApplyThreads(Request& r, std::string_view v) {
    RenderOptions& o = r.options;
    const std::optional<int32_t> n = ParseBounded(v, 1, 1024);
    if (!n) return "--threads expects a number from 1 to 1024, got " + Quoted(v);
    o.threads = *n;
    return {};
}

// The path is not examined yet, since its meaning depends on the kind of run: a still takes it as
// it is, while SettleFlight reads its ending. An empty path later counts as no output.
std::string ApplyOut(Request& r, std::string_view v) {
    r.options.pngPath = v;
    return {};
}

std::string ApplyRaw(Request& r, std::string_view v) {
    r.options.rawPath = v;
    return {};
}

std::string ApplyCounts(Request& r, std::string_view v) {
    r.options.countsPath = v;
    return {};
}

std::string ApplySamples(Request& r, std::string_view v) {
    const std::optional<int32_t> n = ParseBounded(v, 1, 2);
    if (!n) return "--samples expects 1 or 2 (samples per pixel side), got " + Quoted(v);
    r.options.samplesPerSide = *n;
    return {};
}

// A route above 0 is also the mark of a route flight, which is why the numbers start at 1.
std::string ApplyFlight(Request& r, std::string_view v) {
    const std::optional<int32_t> n = ParseBounded(v, 1, INT32_MAX);
    if (!n) return "--flight expects a route number from 1, got " + Quoted(v);
    r.options.flight.route = *n;
    return {};
}

std::string ApplyFps(Request& r, std::string_view v) {
    // Below 10 frames a second the flight's longest step (0.1 s) would slow it down.
    const std::optional<int32_t> n = ParseBounded(v, 10, 240);
    if (!n) return "--fps expects a whole number from 10 to 240, got " + Quoted(v);
    r.options.flight.fps = *n;
    return {};
}

std::string ApplySeconds(Request& r, std::string_view v) {
    const std::optional<double> t = ParseDouble(v);
    if (!t || *t <= 0.0 || *t > kMaxFlightSeconds) {
        const std::string longest = std::to_string(static_cast<int>(kMaxFlightSeconds));
        return "--seconds expects a duration above 0 and at most " + longest + ", got " + Quoted(v);
    }
    r.options.flight.seconds = *t;
    return {};
}

std::string ApplySeed(Request& r, std::string_view v) {
    // ParseBounded returns an int32_t, which cannot hold the upper half of the seeds, so the range
    // is checked here in 64 bits.
    const std::optional<int64_t> n = ParseInteger(v);
    if (!n || *n < 0 || *n > UINT32_MAX) return "--seed expects a whole number from 0 to 4294967295, got " + Quoted(v);
    r.options.flight.seed = static_cast<uint32_t>(*n);
    return {};
}

std::string ApplyCrf(Request& r, std::string_view v) {
    const std::optional<int32_t> n = ParseBounded(v, 0, 51);
    if (!n) return "--crf expects a number from 0 to 51, got " + Quoted(v);
    r.options.flight.crf = *n;
    return {};
}

// As a switch it gets an empty value from the parser and ignores it.
std::string ApplyVerbose(Request& r, std::string_view) {
    r.options.flight.verbose = true;
    return {};
}

std::string ApplyDeep(Request& r, std::string_view) {
    r.options.flight.deepDives = true;
    return {};
}

// A new option is one more row. The help of --style and --hue spells out
// their ranges, which the checks below keep in step.
static_assert(fractal::kColorStyleCount == 5, "--style's help names five styles");
// The size of the table below follows from its rows, but their help texts are fixed literals, so a
// changed count stops the build until the wording is adapted.
static_assert(fractal::kHueCount == 6, "--hue's help says 0-5");
// Rows without a scope (--size, --style, --hue, --threads, --out) belong to every kind of run. An
// empty value makes a row a switch, and the order of the rows is the order of the help.
constexpr OptionSpec kOptions[] = {
    {"--center", "X,Y", "view centre, any number of digits, X and Y within 4 (default -0.5,0)", ApplyCenter,
     Scope::Still},
    {"--route", "N", "centre where the flight /route:N aims (N from 1; 40 wraps to 1)", ApplyRoute, Scope::Still},
    {"--height", "H", "view height along the imaginary axis, e.g. 1e-300, down to 1e-100000 (default 3)",
     ApplyHeight, Scope::Still},
    {"--zoom", "Z", "magnification above 0, the same as --height 3/Z", ApplyZoom, Scope::Still},
    {"--size", "WxH", "picture size in pixels (default 1920x1080)", ApplySize},
    {"--iterations", "N", "iteration limit (default 1000; with --route, the flight's there; a deep flight: its last)",
     ApplyIterations, Scope::Still | Scope::DeepFlight},
    {"--style", "S", "0-4 or smooth, contour, stripe, tia, classic (default smooth; a flight: the route's)",
     ApplyStyleOption},
    {"--hue", "0-5", "hue (default 0; a flight: the route's)", ApplyHue},
    {"--phase", "T", "colour phase in turns, from 0 (default 0)", ApplyPhase, Scope::Still | Scope::DeepFlight},
    {"--threads", "N", "worker threads (default: as the screen saver uses here; a flight: every core)",
     ApplyThreads},
    {"--out", "FILE", "write a PNG picture; a flight: FILE.mp4 (H.264) or DIR/ (numbered PNGs)", ApplyOut},
    {"--raw", "FILE", "write the pixel words, 32-bit little-endian, rows top-down", ApplyRaw, Scope::Still},
    {"--counts", "FILE", "write each sample's smooth iteration count, 32-bit little-endian floats, rows top-down",
     ApplyCounts, Scope::Still},
    {"--samples", "N", "samples per pixel side: 2 (2x2, default) or 1", ApplySamples, Scope::Still},
    {"--flight", "N", "render route N's flight as the screen saver flies it (N from 1)", ApplyFlight,
     Scope::RouteFlight},
    {"--flight-to", "X,Y", "render a zoom from the whole set down to the point X,Y (any number of digits)",
     ApplyFlightTo, Scope::DeepFlight},
    {"--depth", "H", "the view height a --flight-to ends at, e.g. 1e-50", ApplyDepth, Scope::DeepFlight},
    {"--fps", "N", "frames per second of a flight, 10 to 240 (default 60)", ApplyFps, Scope::Flight},
    {"--seconds", "S", "length of a flight (default: until the route has faded out)", ApplySeconds,
     Scope::Flight},
    {"--seed", "N", "random seed of a flight, 0 to 4294967295 (default: a new one, printed)", ApplySeed,
     Scope::RouteFlight},
    {"--crf", "N", "H.264 quality of a flight's MP4, 0 (best) to 51 (default 20)", ApplyCrf, Scope::Flight},
    {"--verbose", "", "print each frame's view (centre, height, iterations, style, hue, phase, level)",
     ApplyVerbose, Scope::Flight},
    {"--deep", "", "let the route end in a deep dive past the limit of doubles, as the screen saver's setting does",
     ApplyDeep, Scope::RouteFlight},
};

// The name must match in full; abbreviations are not taken. The pointer stays valid for the whole
// run because the table is static, so the parser can collect such pointers in `given`.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : kOptions) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

ParseResult Failure(std::string message) {
    ParseResult result;
    result.error = std::move(message);
    return result;
}

// A double as a decimal text that reads back as the same double.
std::string ExactText(double x) {
    // Called without a precision, to_chars writes the shortest text that reads back as the same
    // double, so 0.1 becomes "0.1". The longest such text has 24 characters and fits.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, x);
    return std::string(text, ec == std::errc() ? end : text);
}

// Aims at route N exactly as the flight does when it is told /route:N: a forced
// route is never rejected, so this always yields a view. Without a zoom the
// picture shows the depth where that flight ends.
void AimAtRoute(Request& r) {
    const fractal::Route route = *fractal::SelectRoute(r.route);
    const fractal::AimPoint aim = *fractal::ChooseAimPoint(route.centreX, route.centreY, true);
    RenderOptions& o = r.options;
    o.centerX = aim.x;
    o.centerY = aim.y;
    // The texts are replaced together with the doubles, or they would still describe the default
    // centre.
    o.centerXText = ExactText(aim.x);
    o.centerYText = ExactText(aim.y);
    if (!r.heightGiven) {
        // A route with a maxZoom of 1e12 gets a height of 3e-12. heightGiven also covers --zoom,
        // because SettleView sets it before calling this.
        o.viewHeight = 3.0 / route.maxZoom;
        o.exactHeight = fractal::deep::FloatExp(o.viewHeight);
    }
}

// Settles the view from the options that describe it; an empty message means
// they agree with each other.
std::string SettleView(Request& r) {
    // Conflicts are refused before anything is changed, so the result never depends on which of
    // two options came last.
    if (r.route != 0 && r.centerGiven) return "--route and --center both set the centre: give one";
    if (r.zoom != 0.0 && r.heightGiven) return "--zoom and --height both set the view size: give one";
    if (r.zoom != 0.0) {
        r.options.viewHeight = 3.0 / r.zoom;
        r.options.exactHeight = fractal::deep::FloatExp(r.options.viewHeight);
        // Marks the height as settled, so that AimAtRoute keeps it: --route 5 --zoom 300 shows
        // route 5 at a height of 0.01, not at the route's full depth.
        r.heightGiven = true;
    }
    if (r.route == 0) return {};
    AimAtRoute(r);
    // A route picture shows the detail the flight shows at that depth.
    if (!r.iterationsGiven) r.options.iterations = fractal::IterationBudget(r.options.viewHeight);
    return {};
}

// The options given must all belong to the kind of run they ask for.
std::string CheckScopes(const std::vector<const OptionSpec*>& given, Scope run) {
    // Looks at which options were given, not at their values, so --fps 60 is refused for a still
    // although 60 is the default. The first misplaced option in command-line order is the one
    // reported.
    for (const OptionSpec* spec : given) {
        // --iterations has scope 1 | 4 = 5: it shares a bit with a still (1) and a deep flight
        // (4), but none with a route flight (2).
        if ((spec->scope & run) != 0) continue;
        const std::string name(spec->name);
        if (run == Scope::Still) {
            return name + ((spec->scope & Scope::RouteFlight) ? " applies only to a --flight N" : " applies only to a --flight-to");
        }
        return name + (run == Scope::RouteFlight ? " does not apply to a --flight" : " does not apply to a --flight-to");
    }
    return {};
}

// True if text ends with suffix (given in lower case) in any case.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The length check must come first, or text.end() - suffix.size() would point before the start
    // of a short text.
    if (text.size() < suffix.size()) return false;
    const auto sameLetter = [](char wanted, char actual) {
        return std::tolower(static_cast<unsigned char>(actual)) == wanted;
    };
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), sameLetter);
}

// Settles a flight's output and the overrides of the route's colours.
std::string SettleFlight(Request& r) {
    RenderOptions& o = r.options;
    FlightOptions& f = o.flight;
    // Copied only if given, so an untouched default does not override the route's own colours.
    if (r.styleGiven) f.colorStyle = o.colorStyle;
    if (r.hueGiven) f.hueIndex = o.hueIndex;
    f.outPath = o.pngPath;
    if (f.outPath.empty()) return "no output: give --out FILE.mp4 or --out DIR/";
    // back() needs a text that is not empty, which the check above ensures. A folder returns
    // before the size test below, so numbered PNGs may have odd sides.
    if (f.outPath.back() == '/') {
        f.output = FlightOutput::PngFolder;
        return {};
    }
    if (!EndsWithNoCase(f.outPath, ".mp4")) {
        return "a flight writes --out FILE.mp4 or --out DIR/ (with the slash), got " + Quoted(f.outPath);
    }
    // From here on the output is an MP4, whose sides must both be even: 1921x1080 is refused,
    // 1920x1080 passes.
    f.output = FlightOutput::Video;
    // H.264 in yuv420p halves the colour resolution both ways.
    if (o.width % 2 != 0 || o.height % 2 != 0) {
        return "an MP4 needs an even width and height, got " + std::to_string(o.width) + "x" +
               std::to_string(o.height);
    }
    return {};
}

}  // namespace

// Stops at the first error and returns only its message. Options may repeat, and the last value
// wins: --hue 1 --hue 2 gives 2. The help check compares whole arguments before any are paired
// with values, so even --out --help asks for help.
ParseResult ParseRenderOptions(const std::vector<std::string>& args) {
    // Asking for help is never an error, whatever else is on the line.
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        ParseResult help;
        help.help = true;
        return help;
    }
    Request request;
    std::vector<const OptionSpec*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Both "--name value" and "--name=value".
        const std::size_t equals = arg.find('=');
        // Only the first equals sign splits, so --out=a=b.png writes to a=b.png. Without one,
        // substr(0, npos) keeps the whole argument as the name.
        const std::string_view name = arg.substr(0, equals);
        const OptionSpec* spec = arg.starts_with("--") ? FindOption(name) : nullptr;
        if (spec == nullptr) return Failure("unknown argument " + Quoted(arg));
        std::string_view value;
        if (spec->value.empty()) {
            if (equals != std::string_view::npos) return Failure(std::string(name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, which lets --center -0.5,0 work,
            // and the increment keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            return Failure(std::string(name) + " needs a value (" + std::string(spec->value) + ")");
        }
        if (std::string error = spec->apply(request, value); !error.empty()) return Failure(error);
        given.push_back(spec);
    }
    // This comes before the run is chosen, because the choice below tests the route first and
    // would treat a line with both as a route flight.
    if (request.options.flight.route > 0 && request.options.deepFlight.active) {
        return Failure("--flight and --flight-to are two kinds of flight: give one");
    }
    const Scope run = request.options.flight.route > 0 ? Scope::RouteFlight
                      : request.options.deepFlight.active ? Scope::DeepFlight
                                                          : Scope::Still;
    // Scopes can only be checked now: --fps may stand before the --flight that makes it valid.
    if (std::string error = CheckScopes(given, run); !error.empty()) return Failure(error);
    if (run == Scope::DeepFlight) {
        if (!request.depthGiven) return Failure("--flight-to needs --depth H, the height it ends at");
        // ApplySeconds refuses 0 and below, so a length that is not above 0 here means the option
        // was not given.
        if (request.options.flight.seconds <= 0.0) return Failure("--flight-to needs --seconds S, its length");
        // Copied only if given, so the deep flight otherwise keeps its own default limit.
        if (request.iterationsGiven) request.options.deepFlight.iterations = request.options.iterations;
    }
    // Flights leave here without SettleView, since their views come from the flight and not from a
    // centre and height.
    if (run != Scope::Still) {
        if (std::string error = SettleFlight(request); !error.empty()) return Failure(error);
        ParseResult result;
        result.options = std::move(request.options);
        return result;
    }
    if (std::string error = SettleView(request); !error.empty()) return Failure(error);
    // One of the three outputs is enough, and they can be combined.
    if (request.options.pngPath.empty() && request.options.rawPath.empty() && request.options.countsPath.empty()) {
        return Failure("no output file: give --out FILE.png, --raw FILE and/or --counts FILE");
    }
    ParseResult result;
    result.options = std::move(request.options);
    return result;
}

std::string UsageText() {
    std::string text =
        "usage: orbelle-render [options] --out FILE.png | --raw FILE | --counts FILE\n"
        "       orbelle-render --flight N [options] --out FILE.mp4 | --out DIR/\n"
        "       orbelle-render --flight-to X,Y --depth H --seconds S [options] --out FILE.mp4 | --out DIR/\n"
        "Renders one view of the Mandelbrot set as the screen saver does, or a route's\n"
        "whole flight as a video (through ffmpeg) or as numbered PNG pictures.\n";
    for (const OptionSpec& spec : kOptions) {
        std::string left = "  " + std::string(spec.name) + (spec.value.empty() ? "" : " ") + std::string(spec.value);
        // Pads the left column to 22 characters: "  --center X,Y" has 14 and gets 8 spaces. The
        // size plus one keeps at least one space after a longer entry.
        left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
        text += left + std::string(spec.help) + "\n";
    }
    text +=
        "A --route view goes as deep as that route's flight (3 / its maxZoom) unless\n"
        "--zoom or --height says otherwise. --route and --center, or --zoom and --height,\n"
        "cannot be combined. A flight takes its views from the flight itself: --center,\n"
        "--route, --height, --zoom, --iterations, --phase and --raw do not apply to it.\n"
        "Views past the precision of doubles (about 1e-13 high at 1080p) render by\n"
        "perturbation against one reference orbit in multiple precision; an iteration\n"
        "limit whose orbit would not fit in the memory available is refused.\n";
    return text;
}

// Carries only the double forms of the view: the coordinate texts and exactHeight stay behind in
// the options, and viewHeight is 0 for a height too small for a double.
fractal::RenderParams ToRenderParams(const RenderOptions& options) {
    fractal::RenderParams params;
    params.centerX = options.centerX;
    params.centerY = options.centerY;
    params.viewHeight = options.viewHeight;
    params.maxIterations = options.iterations;
    params.colorPhase = static_cast<float>(options.colorPhase);
    params.colorStyle = options.colorStyle;
    params.hueIndex = options.hueIndex;
    params.brightness = 1.0f;
    // Both sides are converted before dividing, or 1920 / 1080 would be the integer 1 instead of
    // about 1.78. ApplySize takes no side below 1, so a parsed height never divides by zero.
    params.aspectRatio = static_cast<float>(options.width) / static_cast<float>(options.height);
    return params;
}

}  // namespace render_tool
