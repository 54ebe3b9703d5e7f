#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text/ui_language.h"

namespace wsse {

// What the process was started to do. Windows starts a screen saver with /s, /p <hwnd>, /c or nothing.
enum class RunMode : int32_t {
    FullScreen = 0,
    Settings = 1,
    Preview = 2,
};

// How a switch is searched for: the engine's switches ignore the case of letters,
// the content's options match it exactly.
enum class LetterCase { Ignore, Match };

// Where a switch stands in the arguments, searched anywhere as a substring: the
// slash form if it occurs, else the dash form (both of the same length); npos
// when neither does. Its value starts slashForm.size() characters later.
size_t FindSwitch(std::wstring_view arguments, std::wstring_view slashForm, std::wstring_view dashForm,
                  LetterCase letters);

// The decimal digits from text[pos] on, saturating at the largest uint64_t
// instead of wrapping; pos is left after them.
uint64_t ReadDecimalDigits(std::wstring_view text, size_t& pos);

// The path a switch's value starts with: a quoted one runs to its closing
// quote (or the end) and may hold blanks, quotes left off; any other runs to
// the next blank or the end.
std::wstring_view PathValue(std::wstring_view text);

// Capacity of a path buffer in UTF-16 units, terminator included.
constexpr int kPathCapacity = 260;

// The timed screenshot series: one PNG every intervalSeconds into folder (empty: the default folder).
// The parser never creates the folder; the Win32 caller creates it when it is non-empty and fills in
// the default folder when it is empty.
struct ScreenshotConfig {
    int32_t intervalSeconds;
    wchar_t folder[kPathCapacity];
};

// The arguments of a whole command line: the program name (quoted or not) and the blanks around it
// removed. Returns a pointer into commandLine; null counts as empty.
const wchar_t* SkipProgramName(const wchar_t* commandLine);

// The run mode chosen by the switches: the last option token whose first letter is c, p, s or w
// wins; handle receives the decimal preview parent after /p (0 when none).
RunMode ParseRunMode(const wchar_t* arguments, uint64_t& handle);

// True when the mode runs the full-screen windows: /s, or no mode switch while monitors are emulated.
bool RunsFullScreen(RunMode mode, int32_t emulatedMonitorCount);

// Reads "/lang:" (else "-lang:") and its two letters. False when the option is absent; then
// language is left alone. An unknown code gives English.
bool ParseLanguageOption(const wchar_t* arguments, UiLanguage& language);

// The UI language for a Windows LANGID (as GetUserDefaultUILanguage answers): only the primary
// language in the low 10 bits counts.
UiLanguage LanguageForSystemLanguageId(uint16_t languageId);

// The language option when present, otherwise the system's UI language.
UiLanguage ChooseUiLanguage(const wchar_t* arguments, uint16_t systemLanguageId);

// The first option is "/install" (any word beginning with those seven letters).
bool IsInstallSwitch(const wchar_t* arguments);

// The first option is exactly "/u", followed by a blank or the end.
bool IsUninstallSwitch(const wchar_t* arguments);

// "/silent" or "-silent" occurs anywhere.
bool HasSilentSwitch(const wchar_t* arguments);

// "/filesonly" or "-filesonly" occurs anywhere: with "/install" or "/u", only the part that
// needs administrator rights runs (the files in the system folder); the non-elevated
// program passes it to its elevated copy and does the user's part itself.
bool HasFilesOnlySwitch(const wchar_t* arguments);

// Monitors to emulate from "/emu[:N]" (else "-emu[:N]"): 0 when absent, otherwise at least 2.
int32_t ParseEmulatedMonitorCount(const wchar_t* arguments);

// Reads "/screenshot:<seconds>[:<folder>]" (else the dash form). True only for an interval above 0;
// out is left untouched otherwise. The folder is cut to kPathCapacity - 1 units; without a folder
// part out.folder keeps what it held.
bool ParseScreenshotOption(const wchar_t* arguments, ScreenshotConfig& out);

}  // namespace wsse
