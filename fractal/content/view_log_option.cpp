#include "fractal/content/view_log_option.h"

#include "engine/run/command_line.h"

namespace fractal {

std::wstring ReadViewLogOption(std::wstring_view commandLine) {
    constexpr std::wstring_view kSlash = L"/viewlog:";
    size_t at = wsse::FindSwitch(commandLine, kSlash, L"-viewlog:", wsse::LetterCase::Ignore);
    if (at == std::wstring_view::npos) return {};
    std::wstring_view rest = commandLine.substr(at + kSlash.size());
    if (!rest.empty() && rest.front() == L'"') {
        rest.remove_prefix(1);
        return std::wstring(rest.substr(0, rest.find(L'"')));
    }
    return std::wstring(rest.substr(0, rest.find_first_of(L" \t")));
}

}  // namespace fractal
