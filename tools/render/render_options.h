#pragma once
// Command-line options of orbelle-render, parsed by a plain function so that
// every rule is testable without running the tool.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fractal/render_params.h"

namespace render_tool {

struct RenderOptions {
    double centerX = -0.5;
    double centerY = 0.0;
    double viewHeight = 3.0;
    int32_t width = 1920;
    int32_t height = 1080;
    int32_t iterations = 1000;
    int32_t colorStyle = 0;      // a fractal::ColorStyle value
    uint32_t hueIndex = 0;
    double colorPhase = 0.0;     // turns
    int32_t threads = 0;         // 0: the screen saver's count for this machine
    std::string pngPath;         // --out
    std::string rawPath;         // --raw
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

// Parses the arguments after the program name. A --route is turned into its
// aim point, height and iteration limit here, so the options are the final view.
ParseResult ParseRenderOptions(const std::vector<std::string>& args);

// The text printed by --help.
std::string UsageText();

// The view that the options describe.
fractal::RenderParams ToRenderParams(const RenderOptions& options);

}  // namespace render_tool
