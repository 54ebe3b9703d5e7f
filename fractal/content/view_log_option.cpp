/*
 * Finds the view log switch in the command line, ignoring letter case, and extracts the path
 * behind it.
 */
#include "fractal/content/view_log_option.h"

#include "engine/run/command_line.h"

namespace fractal {

std::wstring ReadViewLogOption(std::wstring_view commandLine) {
    constexpr std::wstring_view kSlash = L"/viewlog:";
    size_t at = wsse::FindSwitch(commandLine, kSlash, L"-viewlog:", wsse::LetterCase::Ignore);
    if (at == std::wstring_view::npos) return {};
    // Both spellings are equally long, so kSlash's length skips either.
    return std::wstring(wsse::PathValue(commandLine.substr(at + kSlash.size())));
}

}  // namespace fractal
