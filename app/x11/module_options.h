#pragma once
// The command line of the XScreenSaver module, parsed by a plain function so
// that every rule is testable without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbelle_x11 {

enum class Target {
    OwnWindow,  // nothing given: a 1280x720 window of its own
    Root,       // --root: the daemon's window, else the root window
    WindowId,   // --window-id ID
};

struct ModuleOptions {
    Target target = Target::OwnWindow;
    unsigned long windowId = 0;
    int32_t speed = 8;             // the ZoomSpeed setting, 1..10
    int32_t style = 0;             // the ColorStyleMode setting: 0 cycles, 1..5 fix a style
    int32_t route = 0;             // 1..39, 0: the shuffled routes
    // Shown unless turned off; none given: shown but in windows too small for
    // them (the settings program's preview).
    std::optional<bool> info;
    std::optional<bool> clock;
    std::optional<uint32_t> seed;  // none: the system's random source
    bool deepDives = false;        // the DeepDives setting: a route that ends may dive on past doubles
    int32_t threads = 0;           // render workers; 0: the screen saver's count for this machine
    bool verbose = false;          // a line per completed frame with its view, on standard output
    double holdAfter = 0;          // above 0: the flight stands still after that many seconds (tests)
    double holdBelow = 0;          // above 0: the flight stands still once the view is less high (tests)
    int32_t frameStep = 0;         // above 0: the flight steps 1/N s per frame, as orbelle-render's (benchmarks)
};

// Options to run with, a request for help, or a one-line error naming the
// option and what it takes.
struct ParsedOptions {
    std::optional<ModuleOptions> options;
    bool help = false;
    std::string error;
};

// Parses the arguments after the program name. Options take one or two
// dashes, and a value either as the next argument or after "=".
ParsedOptions ParseModuleOptions(const std::vector<std::string>& args);

// Windows narrower than this are previews (the settings program's is 665x373
// on a large screen, less on others): as in the Windows preview, they show
// neither the information text nor the clock unless asked to.
constexpr int32_t kPreviewWidthLimit = 640;

// Whether the information text or the clock (as chosen on the command line,
// or not chosen) shows in a window of this width.
bool ShownInWindow(std::optional<bool> chosen, int32_t windowWidth);

// The text printed by --help.
std::string ModuleUsage();

}  // namespace orbelle_x11
