#include "fractal/content/content_options.h"

#include <algorithm>
#include <limits>

#include "engine/run/command_line.h"
#include "fractal/frame/color_style.h"

namespace fractal {

namespace {

// Where the text after an option starts, slash form first; npos when absent.
// The content's options match the case of their letters exactly.
size_t FindOption(std::wstring_view line, std::wstring_view slashForm, std::wstring_view dashForm) {
    size_t at = wsse::FindSwitch(line, slashForm, dashForm, wsse::LetterCase::Match);
    return at == std::wstring_view::npos ? at : at + slashForm.size();
}

// A decimal integer with an optional sign, stopping at the first non-digit.
// Values beyond int32 saturate, which keeps them out of every accepted range
// except "any route >= 1".
int32_t ReadDecimal(std::wstring_view text) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) negative = text[pos++] == L'-';
    constexpr uint64_t kLimit = uint64_t{std::numeric_limits<int32_t>::max()} + 1;
    const int64_t magnitude = static_cast<int64_t>(std::min(wsse::ReadDecimalDigits(text, pos), kLimit));
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::optional<int32_t> ReadNumberOption(std::wstring_view line, std::wstring_view slashForm,
                                        std::wstring_view dashForm) {
    size_t at = FindOption(line, slashForm, dashForm);
    if (at == std::wstring_view::npos) return std::nullopt;
    return ReadDecimal(line.substr(at));
}

}  // namespace

ContentOptions ReadContentOptions(std::wstring_view commandLine) {
    ContentOptions options;
    std::optional<int32_t> style = ReadNumberOption(commandLine, L"/style:", L"-style:");
    if (style && IsColorStyleMode(*style)) options.colorStyleMode = *style;
    std::optional<int32_t> route = ReadNumberOption(commandLine, L"/route:", L"-route:");
    if (route && *route >= 1) options.forcedRoute = *route;
    options.interactive = HasInteractiveOption(commandLine);
    options.deepDives = FindOption(commandLine, L"/deep", L"-deep") != std::wstring_view::npos;
    return options;
}

bool HasInteractiveOption(std::wstring_view commandLine) {
    return FindOption(commandLine, L"/interactive", L"-interactive") != std::wstring_view::npos;
}

}  // namespace fractal
