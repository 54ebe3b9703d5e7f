// libFuzzer target: any command line (two input bytes per UTF-16 unit, zero-terminated as
// Windows hands it over) through every parser of the engine's and the content's switches.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/run/command_line.h"
#include "fractal/content/content_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<wchar_t> line;
    for (size_t i = 0; i + 1 < size; i += 2) line.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
    line.push_back(L'\0');
    line.shrink_to_fit();  // so AddressSanitizer sees a read past the terminator

    const wchar_t* arguments = wsse::SkipProgramName(line.data());
    uint64_t handle = 0;
    wsse::ParseRunMode(arguments, handle);
    wsse::ScreenshotConfig screenshots{};
    if (wsse::ParseScreenshotOption(arguments, screenshots) && screenshots.intervalSeconds <= 0) __builtin_trap();
    wsse::UiLanguage language = wsse::English;
    wsse::ParseLanguageOption(arguments, language);
    wsse::IsInstallSwitch(arguments);
    wsse::IsUninstallSwitch(arguments);
    wsse::HasSilentSwitch(arguments);
    wsse::ParseEmulatedMonitorCount(arguments);
    std::wstring_view whole(line.data(), line.size() - 1);
    fractal::ReadContentOptions(whole);
    fractal::HasInteractiveOption(whole);
    return 0;
}
