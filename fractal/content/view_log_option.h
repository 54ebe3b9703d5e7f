#pragma once
#include <string>
#include <string_view>

namespace fractal {

// The file named by "/viewlog:PATH" (or "-viewlog:PATH") on the command line,
// into which the full-screen content writes a line for every completed frame
// (WriteViewLine, and the frame's pixel hash), so that a tool can render the
// same view. A path that starts with a double quote runs to the next one (it
// may hold blanks); otherwise it runs to the next blank. Empty when absent.
std::wstring ReadViewLogOption(std::wstring_view commandLine);

}  // namespace fractal
