#pragma once
#include <string>
#include <string_view>

namespace fractal {

// The route log of interactive mode: one open file per process, opened by the
// first click of a run and closed when interactive mode ends.

bool IsRouteLogOpen();

// Creates the folder if missing, opens "<folder>\route_<n>.log" for writing in
// text mode (line ends become CR LF) and writes the two header lines.
// False, and no log, when the folder or the file cannot be made.
bool OpenRouteLog(const std::wstring& folder, int routeNumber, const char* routeName);

// Appends text to the open log and flushes it; nothing when no log is open.
void WriteRouteLog(std::string_view text);

void CloseRouteLog();

// "interactive" beside the running program file.
std::wstring ProgramRouteLogFolder();

}  // namespace fractal
