/*
 * Turns the module's command line into a ModuleOptions and builds the help text from the same
 * table. ParseModuleOptions evens out the dashes, splits off a value after "=", finds the row in
 * kOptions and calls its apply function, which checks the value and writes the field. The first
 * non-empty message ends the parse. Arguments are applied from left to right onto one local
 * ModuleOptions, so the later of two that write the same field wins.
 */
#include "app/x11/module_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "fractal/frame/color_style.h"
#include "fractal/content/fractal_settings.h"
#include "fractal/flight/routes.h"

namespace orbelle_x11 {
namespace {

// An empty message means the value was taken.
using Apply = std::string (*)(ModuleOptions&, std::string_view);

// The value text does two jobs: it is the placeholder shown in the help, and its being non-empty
// makes the parser take a value. The views own nothing, so they must point at text that lasts,
// such as literals.
struct OptionSpec {
    std::string_view name;
    std::string_view value;  // empty: a switch without a value
    std::string_view help;
    Apply apply;
};

// The whole text must be the number: from_chars stops at the first foreign character, so "8x"
// fails the end check, and "+8" or " 8" fails at once. It takes no 0x prefix in base 16 either.
std::optional<int64_t> ParseInteger(std::string_view text, int base = 10) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

// Reads a whole number in [low, high] into out, or says what the option takes.
template <class T>
std::string ApplyBounded(std::string_view name, std::string_view text, int64_t low, int64_t high, T& out) {
    const std::optional<int64_t> value = ParseInteger(text);
    if (!value || *value < low || *value > high) {
        return std::string(name) + " expects a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", got " + Quoted(text);
    }
    // The range was checked in 64 bits before this narrowing, so 4294967296 for a seed is refused
    // instead of wrapping to 0. On an error, out keeps its old value.
    out = static_cast<T>(*value);
    return {};
}

std::string ApplySpeed(ModuleOptions& o, std::string_view v) {
    return ApplyBounded("--speed", v, fractal::kMinZoomSpeed, fractal::kMaxZoomSpeed, o.speed);
}

std::string ApplyStyle(ModuleOptions& o, std::string_view v) {
    return ApplyBounded("--style", v, fractal::kAutoCycleMode, fractal::kMaxColorStyleMode, o.style);
}

// Starts at 1 because 0 is the field's default and means the shuffled routes.
std::string ApplyRoute(ModuleOptions& o, std::string_view v) {
    return ApplyBounded("--route", v, 1, fractal::kRouteCount, o.route);
}

// Goes through a local so that the optional stays empty on an error; a given seed of 0 still
// differs from none, for which FlightSetupFor draws a random one.
std::string ApplySeed(ModuleOptions& o, std::string_view v) {
    uint32_t seed = 0;
    std::string error = ApplyBounded("--seed", v, 0, UINT32_MAX, seed);
    if (error.empty()) o.seed = seed;
    return error;
}

std::string ApplyThreads(ModuleOptions& o, std::string_view v) { return ApplyBounded("--threads", v, 1, 256, o.threads); }

std::string ApplyFrameStep(ModuleOptions& o, std::string_view v) {
    return ApplyBounded("--frame-step", v, 10, 240, o.frameStep);
}

std::string ApplyWindowId(ModuleOptions& o, std::string_view v) {
    // A bare "0x" is too short to count as hexadecimal and then fails as decimal; "0x1a" is read
    // as "1a" in base 16, giving 26.
    const bool hex = v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X');
    const std::optional<int64_t> id = hex ? ParseInteger(v.substr(2), 16) : ParseInteger(v);
    if (!id || *id <= 0 || *id > UINT32_MAX) {
        return "--window-id expects a window id (decimal or 0x hexadecimal), got " + Quoted(v);
    }
    o.target = Target::WindowId;
    o.windowId = static_cast<unsigned long>(*id);
    return {};
}

// A finite number above 0 into `value`, or the message naming the option and what it takes.
std::string ApplyPositive(double& value, std::string_view v, const std::string& expects) {
    double number = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
    // from_chars also reads "inf" and "nan". The negated comparison turns NaN away, since NaN > 0
    // is false, and isfinite turns away infinity.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !(number > 0) || !std::isfinite(number)) {
        return expects + ", got " + Quoted(v);
    }
    value = number;
    return {};
}

std::string ApplyHoldAfter(ModuleOptions& o, std::string_view v) {
    return ApplyPositive(o.holdAfter, v, "--hold-after expects seconds above 0");
}

std::string ApplyHoldBelow(ModuleOptions& o, std::string_view v) {
    return ApplyPositive(o.holdBelow, v, "--hold-below expects a view height above 0");
}

// Row order is the order of the help. The ranges in these texts are written by hand, while the
// apply functions enforce the limits, so change both together. Each lambda returns std::string,
// not a literal, to convert to Apply.
constexpr OptionSpec kOptions[] = {
    {"--root", "", "draw into the screen saver's window (XSCREENSAVER_WINDOW), else the root window",
     [](ModuleOptions& o, std::string_view) { o.target = Target::Root; return std::string(); }},
    {"--window-id", "ID", "draw into an existing window", ApplyWindowId},
    {"--speed", "1-10", "zoom speed (default 8)", ApplySpeed},
    {"--style", "0-5", "colour style: 0 cycles route by route (default), 1 smooth, 2 contour, 3 stripe, 4 TIA, 5 classic",
     ApplyStyle},
    {"--route", "1-39", "fly only this route (default: every route, shuffled)", ApplyRoute},
    {"--info", "", "show the information text (default, but in windows under 640 pixels wide)",
     [](ModuleOptions& o, std::string_view) { o.info = true; return std::string(); }},
    {"--no-info", "", "hide the information text",
     [](ModuleOptions& o, std::string_view) { o.info = false; return std::string(); }},
    {"--clock", "", "show the clock (default, but in windows under 640 pixels wide)",
     [](ModuleOptions& o, std::string_view) { o.clock = true; return std::string(); }},
    {"--no-clock", "", "hide the clock",
     [](ModuleOptions& o, std::string_view) { o.clock = false; return std::string(); }},
    {"--deep", "", "let a route that ends dive on toward a minibrot, past the precision of doubles (default: off)",
     [](ModuleOptions& o, std::string_view) { o.deepDives = true; return std::string(); }},
    {"--seed", "N", "random seed of the flight, 0 to 4294967295 (default: a new one)", ApplySeed},
    {"--threads", "N", "render workers (default: three quarters of the processors)", ApplyThreads},
    {"--verbose", "", "print each completed frame's view, and the information lines when they change",
     [](ModuleOptions& o, std::string_view) { o.verbose = true; return std::string(); }},
    {"--hold-after", "S", "hold the flight still after S seconds (for tests)", ApplyHoldAfter},
    {"--hold-below", "H", "hold the flight still once its view is less than H high, as deep as a dive (for tests)",
     ApplyHoldBelow},
    {"--frame-step", "N", "step the flight 1/N s per frame, as orbelle-render --flight --fps N (for benchmarks)",
     ApplyFrameStep},
};

const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : kOptions) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

// "-root" and "--root" are one option: XScreenSaver's own modules take one dash.
std::string_view LongForm(std::string_view arg, std::string& storage) {
    // The result views either arg or storage, so both must outlive it. A lone "-" passes unchanged
    // and ends as an unknown option.
    if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') {
        storage.assign(1, '-');
        storage.append(arg);
        return storage;
    }
    return arg;
}

}  // namespace

ParsedOptions ParseModuleOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    ModuleOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string storage;
        std::string_view arg = LongForm(args[i], storage);
        // "-h" is compared as typed, because LongForm has already made it "--h".
        if (arg == "--help" || args[i] == "-h") {
            result.help = true;
            return result;
        }
        // An optional tells "--speed=" (a value, but empty, which ParseInteger refuses) from
        // "--speed" (look at the next argument).
        std::optional<std::string_view> inlineValue;
        if (const size_t equals = arg.find('='); equals != std::string_view::npos) {
            inlineValue = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        const OptionSpec* spec = FindOption(arg);
        if (!spec) {
            result.error = "unknown option " + Quoted(args[i]);
            return result;
        }
        std::string_view value;
        if (!spec->value.empty()) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken even if it starts with a dash: "--speed --root"
                // reports '--root' as a bad speed. Advancing i keeps it from being parsed again as
                // an option.
                value = args[++i];
            } else {
                result.error = std::string(spec->name) + " expects a value (" + std::string(spec->value) + ")";
                return result;
            }
        } else if (inlineValue) {
            result.error = std::string(spec->name) + " takes no value";
            return result;
        }
        if (std::string error = spec->apply(options, value); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    // Set only once every argument has passed, so main can take missing options without help as an
    // error.
    result.options = options;
    return result;
}

namespace {

constexpr size_t kHelpColumns = 80;
// The column where descriptions start. It must stay below kHelpColumns, as the room left is an
// unsigned difference, and the Environment block in ModuleUsage is aligned to it by hand.
constexpr size_t kHelpIndent = 22;

// Appends words to text, wrapped at kHelpColumns with later lines indented.
void AppendWrapped(std::string& text, std::string_view words, size_t column) {
    while (!words.empty()) {
        const size_t room = kHelpColumns - column;
        size_t cut = words.size();
        if (cut > room) {
            // A space at index room itself still counts: from column 22 the room is 58, and a cut
            // at 58 leaves exactly 58 characters.
            cut = words.rfind(' ', room);
            // A word longer than the room is not split; the line runs over to the next space, or
            // to the end if there is none.
            if (cut == std::string_view::npos || cut == 0) cut = words.find(' ');
        }
        text.append(words.substr(0, cut)).append(1, '\n');
        // substr would throw for npos, hence the separate case.
        words = cut == std::string_view::npos ? std::string_view() : words.substr(cut);
        while (!words.empty() && words.front() == ' ') words.remove_prefix(1);
        if (!words.empty()) text.append(kHelpIndent, ' ');
        column = kHelpIndent;
    }
}

}  // namespace

// An explicit choice wins at any width; otherwise 640 shows and 639 hides.
bool ShownInWindow(std::optional<bool> chosen, int32_t windowWidth) {
    return chosen.value_or(windowWidth >= kPreviewWidthLimit);
}

std::string ModuleUsage() {
    std::string text =
        "Usage: orbelle [options]\n"
        "An endless zoom into the Mandelbrot set, as an XScreenSaver module. Without\n"
        "--root or --window-id it opens a window of its own (Esc or q ends it).\n\n";
    for (const OptionSpec& spec : kOptions) {
        std::string left(2, ' ');
        left.append(spec.name);
        if (!spec.value.empty()) left.append(1, ' ').append(spec.value);
        // Pads to the description column, or by one space if the option is too long for it; the
        // resulting size is the column where wrapping starts.
        left.resize(std::max<size_t>(left.size() + 1, kHelpIndent), ' ');
        text.append(left);
        AppendWrapped(text, spec.help, left.size());
    }
    text +=
        "\nEnvironment:\n"
        "  DISPLAY             the X display\n"
        "  XSCREENSAVER_WINDOW with --root: the window to draw into\n"
        "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
        "                      the language of the texts (English, Korean, Japanese,\n"
        "                      Chinese, German, French or Spanish)\n"
        "\nExit status: 0 when ended (SIGTERM, SIGINT, Esc, q, or the window gone),\n"
        "1 on a failure (said on standard error), 2 on a bad option.\n";
    return text;
}

}  // namespace orbelle_x11
