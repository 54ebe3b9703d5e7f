/*
 * Keeps at most one log file open for the process and sends text to it. The open file is the
 * shared state: OpenRouteLog fills it, CloseRouteLog empties it, and writes in between go to it.
 */
#include "fractal/win32/route_log.h"

#include <windows.h>

#include <cstdio>
#include <memory>

#include "engine/files/unique_c_file.h"
#include "fractal/flight/route_log_format.h"

namespace fractal {

namespace {

using UniqueFile = wsse::UniqueCFile;

// The one log of the process; a run ended without the exit line leaves it to
// be closed at process exit.
UniqueFile& OpenLog() {
    static UniqueFile log;
    return log;
}

}  // namespace

bool IsRouteLogOpen() { return OpenLog() != nullptr; }

bool OpenRouteLog(const std::wstring& folder, int routeNumber, const char* routeName) {
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    UniqueFile file(_wfopen(RouteLogPath(folder, routeNumber).c_str(), L"wt"));
    if (!file) return false;
    // Has to come before the header, because WriteRouteLog writes to the file held here.
    OpenLog() = std::move(file);
    WriteRouteLog(RouteLogHeader(routeNumber, routeName));
    return true;
}

void WriteRouteLog(std::string_view text) {
    std::FILE* file = OpenLog().get();
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

void CloseRouteLog() { OpenLog().reset(); }

std::wstring ProgramRouteLogFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that does not fit makes the length equal MAX_PATH; the cut text is then dropped for
    // an empty one.
    return RouteLogFolder(std::wstring_view(path, length < MAX_PATH ? length : 0));
}

}  // namespace fractal
