#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace fractal {

// What the command line asks of the fractal content for this run.
struct ContentOptions {
    std::optional<int32_t> colorStyleMode;   // from /style:N when N is a style mode (IsColorStyleMode); not saved
    int32_t forcedRoute = 0;                 // from /route:N when N >= 1; 0 = none
    bool interactive = false;                // /interactive
    bool deepDives = false;                  // /deep: dives on for this run, whatever is stored; not saved
};

// Reads /style:, /route:, /interactive and /deep from the whole command line.
// Each is a case-sensitive substring anywhere in the line; the dash form
// (-style: ...) counts only when the slash form is absent. The number right
// after the colon is decimal with an optional sign and ends at the first
// non-digit; no digits read as 0. No other switch of the engine or the content
// contains "/deep" or "-deep", and "/deep" sets no run mode (only /c, /p, /s
// and /w do).
ContentOptions ReadContentOptions(std::wstring_view commandLine);

// True when the command line contains "/interactive" or "-interactive".
bool HasInteractiveOption(std::wstring_view commandLine);

}  // namespace fractal
