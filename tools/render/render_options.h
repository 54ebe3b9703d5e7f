#pragma once
// Command-line options of orbelle-render, parsed by a plain function so that
// every rule is testable without running the tool.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fractal/deep/float_exp.h"
#include "fractal/frame/render_params.h"

namespace render_tool {

// How the output of a flight is written.
enum class FlightOutput {
    Video,      // --out FILE.mp4: H.264 through ffmpeg
    PngFolder,  // --out DIR/: numbered PNG pictures
};

// A flight (--flight N): route N flown as the screen saver flies it, every
// frame rendered in full and composed over the animated background.
struct FlightOptions {
    int32_t route = 0;                    // 0: no flight, one still picture
    int32_t fps = 60;
    double seconds = 0.0;                 // 0: until the route has faded out
    std::optional<uint32_t> seed;         // none: drawn from the system's random source
    int32_t crf = 20;                     // H.264 quality, 0 (lossless) to 51
    bool verbose = false;                 // one line per frame with its view
    bool deepDives = false;               // --deep: the route may end in a deep dive, as the saver's DeepDives
    std::optional<int32_t> colorStyle;    // --style: replaces the route's style
    std::optional<uint32_t> hueIndex;     // --hue: replaces the route's hue
    FlightOutput output = FlightOutput::Video;
    std::string outPath;
};

// A deep flight (--flight-to X,Y --depth H): a zoom from the whole set down
// to the point, every frame in full, past doubles by perturbation.
struct DeepFlightOptions {
    bool active = false;
    std::string targetXText, targetYText;  // every digit kept
    double targetX = 0.0, targetY = 0.0;
    fractal::deep::FloatExp depth;
    std::optional<int32_t> iterations;     // --iterations: the last frame's limit
};

struct RenderOptions {
    double centerX = -0.5;
    double centerY = 0.0;
    // The centre as written, every digit kept, for views past doubles.
    std::string centerXText = "-0.5";
    std::string centerYText = "0";
    double viewHeight = 3.0;     // 0 when the height is below the double range
    fractal::deep::FloatExp exactHeight = fractal::deep::FloatExp(3.0);  // the height at any exponent
    int32_t width = 1920;
    int32_t height = 1080;
    int32_t iterations = 1000;
    int32_t colorStyle = 0;      // a fractal::ColorStyle value
    uint32_t hueIndex = 0;
    double colorPhase = 0.0;     // turns
    int32_t threads = 0;         // 0: the screen saver's count for this machine
    std::string pngPath;         // --out
    std::string rawPath;         // --raw
    std::string countsPath;      // --counts: the samples' smooth iteration counts
    int32_t samplesPerSide = 2;  // --samples: 2 (2x2 per pixel) or 1
    FlightOptions flight;        // used when flight.route > 0, and for the output of a deep flight
    DeepFlightOptions deepFlight;

    bool IsFlight() const { return flight.route > 0 || deepFlight.active; }
};

// Either options to render with, a request for help, or a one-line error.
struct ParseResult {
    std::optional<RenderOptions> options;
    bool help = false;
    std::string error;
};

// Largest picture side and pixel count the tool accepts.
constexpr int32_t kMaxSide = 65535;
constexpr int64_t kMaxPixels = int64_t{1} << 28;
// The set lies within 2 of the origin: a centre with X or Y farther out than
// this is a mistake in the command line rather than a view of it.
constexpr double kMaxCentreCoordinate = 4.0;
// Longest flight the tool renders: a day.
constexpr double kMaxFlightSeconds = 86400.0;

// Parses the arguments after the program name. A --route is turned into its
// aim point, height and iteration limit here, so the options are the final view.
ParseResult ParseRenderOptions(const std::vector<std::string>& args);

// The text printed by --help.
std::string UsageText();

// The view that the options describe.
fractal::RenderParams ToRenderParams(const RenderOptions& options);

}  // namespace render_tool
