/*
 * Reads the program's arguments in place, from null-terminated text or views of it. ParseRunMode
 * walks the text token by token, and the install and uninstall tests look only at the first
 * option. The remaining switches are found anywhere in the text through FindSwitch, and a value is
 * read at a fixed distance after the match. Numbers go through ReadDecimalDigits, so an oversized
 * one ends at a limit instead of wrapping.
 */
#include "engine/run/command_line.h"

#include <algorithm>
#include <limits>

namespace wsse {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsDash(wchar_t c) { return c == L'-' || c == L'/'; }

// Folds only A to Z, independent of the locale; any other character must match exactly.
wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

const wchar_t* SkipBlanks(const wchar_t* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

const wchar_t* SkipToBlank(const wchar_t* p) {
    while (*p && !IsBlank(*p)) ++p;
    return p;
}

// Past the closing quote of a stretch that starts at an opening quote, or at the end.
const wchar_t* SkipQuoted(const wchar_t* quote) {
    const wchar_t* p = quote + 1;
    while (*p && *p != L'"') ++p;
    return *p ? p + 1 : p;
}

// Compares letter by letter, so a text shorter than the prefix stops at its terminator.
bool StartsWithNoCase(const wchar_t* text, const wchar_t* prefix) {
    for (; *prefix; ++text, ++prefix) {
        if (FoldAscii(*text) != FoldAscii(*prefix)) return false;
    }
    return true;
}

// Decimal digits at p, saturating; p is left after them.
uint64_t ReadDigits(const wchar_t*& p) {
    const std::wstring_view rest(p);
    size_t pos = 0;
    const uint64_t value = ReadDecimalDigits(rest, pos);
    p += pos;
    return value;
}

int32_t ReadInt32Digits(const wchar_t*& p) {
    // The limit is applied before the narrowing: 4294967297 becomes 2147483647, where a bare cast
    // would give 1.
    uint64_t value = ReadDigits(p);
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::min(value, kMax));
}

// The first of the two spellings of an engine switch that occurs, or null.
const wchar_t* FindEngineSwitch(const wchar_t* arguments, const wchar_t* slashForm, const wchar_t* dashForm) {
    if (!arguments) return nullptr;
    size_t at = FindSwitch(arguments, slashForm, dashForm, LetterCase::Ignore);
    // The npos test must come before the addition, since npos is no usable offset into the
    // arguments.
    return at == std::wstring_view::npos ? nullptr : arguments + at;
}

// The text after the dash of the first option, or null when the arguments do not begin with one.
const wchar_t* FirstOption(const wchar_t* arguments) {
    if (!arguments) return nullptr;
    const wchar_t* p = SkipBlanks(arguments);
    return IsDash(*p) ? p + 1 : nullptr;
}

// The screenshot value runs to the next blank, but a quoted folder in it may hold blanks.
const wchar_t* SkipScreenshotValue(const wchar_t* p) {
    while (*p && !IsBlank(*p)) p = *p == L'"' ? SkipQuoted(p) : p + 1;
    return p;
}

// Accepts "/p 123", "/p:123" and "/p123" alike, and gives 0 when no digit follows. The pointer is
// a copy, so ParseRunMode goes on right after the letter and passes over the number as an ordinary
// token.
uint64_t ReadPreviewHandle(const wchar_t* p) {
    while (IsBlank(*p) || *p == L':') ++p;
    return ReadDigits(p);
}

// Copies the folder part of the screenshot option, bounded by the buffer.
void CopyFolder(const wchar_t* p, wchar_t (&folder)[kPathCapacity]) {
    const std::wstring_view path = PathValue(p);
    // One unit is held back for the terminator, so a longer path is cut instead of overrunning the
    // buffer.
    const size_t count = std::min(path.size(), static_cast<size_t>(kPathCapacity - 1));
    std::copy_n(path.data(), count, folder);
    folder[count] = L'\0';
}

}  // namespace

std::wstring_view PathValue(std::wstring_view text) {
    if (!text.empty() && text.front() == L'"') {
        text.remove_prefix(1);
        // Without a closing quote find answers npos, and substr then takes everything to the end.
        return text.substr(0, text.find(L'"'));
    }
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(0, end);
}

uint64_t ReadDecimalDigits(std::wstring_view text, size_t& pos) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        const uint64_t digit = static_cast<uint64_t>(text[pos] - L'0');
        // The limit is tested before multiplying, because afterwards the overflow could not be
        // seen. With 1844674407370955161 read so far, a 5 still fits exactly, while a 6 saturates.
        // A saturated value stays there, but the loop still consumes the remaining digits so that
        // pos ends after the whole number.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

const wchar_t* SkipProgramName(const wchar_t* commandLine) {
    if (!commandLine) return L"";
    const wchar_t* p = SkipBlanks(commandLine);
    // A quoted program name may hold blanks. If its quote is never closed, the whole line counts
    // as the name and the arguments are empty.
    p = *p == L'"' ? SkipQuoted(p) : SkipToBlank(p);
    return SkipBlanks(p);
}

size_t FindSwitch(std::wstring_view arguments, std::wstring_view slashForm, std::wstring_view dashForm,
                  LetterCase letters) {
    auto same = [letters](wchar_t a, wchar_t b) {
        return letters == LetterCase::Match ? a == b : FoldAscii(a) == FoldAscii(b);
    };
    // The slash form is searched through the whole text first, so it wins even when the dash form
    // stands earlier.
    for (std::wstring_view form : {slashForm, dashForm}) {
        auto found = std::search(arguments.begin(), arguments.end(), form.begin(), form.end(), same);
        if (found != arguments.end()) return static_cast<size_t>(found - arguments.begin());
    }
    return std::wstring_view::npos;
}

RunMode ParseRunMode(const wchar_t* arguments, uint64_t& handle) {
    handle = 0;
    RunMode mode = RunMode::Settings;
    if (!arguments) return mode;
    const wchar_t* p = SkipBlanks(arguments);
    // Each round consumes at least one character, and a later mode letter overrides an earlier
    // one: "/s /p 42" ends as Preview with handle 42. A later /s or /c changes the mode but leaves
    // a handle already read.
    while (*p) {
        if (!IsDash(*p)) {
            p = SkipBlanks(SkipToBlank(p));
            continue;
        }
        const wchar_t* option = p + 1;
        if (StartsWithNoCase(option, L"lang:")) {
            p = SkipToBlank(option);
        } else if (StartsWithNoCase(option, L"screenshot:")) {
            // This option must be recognised before the single letters, or its s would select full
            // screen. Its value is skipped whole because a quoted folder can contain a blank
            // followed by a dash, which would look like a new option. The 11 is the length of
            // "screenshot:".
            p = SkipScreenshotValue(option + 11);
        } else {
            switch (FoldAscii(*option)) {
            case L'c': mode = RunMode::Settings; break;
            case L'p': mode = RunMode::Preview; handle = ReadPreviewHandle(option + 1); break;
            case L's': case L'w': mode = RunMode::FullScreen; break;
            default: break;
            }
            // Only the first letter counts; the rest of the word is walked as an ordinary token.
            // A lone dash at the very end must not step past the terminator.
            p = *option ? option + 1 : option;
        }
        p = SkipBlanks(p);
    }
    return mode;
}

bool RunsFullScreen(RunMode mode, int32_t emulatedMonitorCount) {
    // ParseRunMode reports Settings both for /c and for no switch at all, so either one runs full
    // screen when monitors are emulated.
    return mode == RunMode::FullScreen || (mode == RunMode::Settings && emulatedMonitorCount > 0);
}

bool ParseLanguageOption(const wchar_t* arguments, UiLanguage& language) {
    const wchar_t* found = FindEngineSwitch(arguments, L"/lang:", L"-lang:");
    if (!found) return false;
    const wchar_t* letters = found + 6;
    language = English;
    for (int32_t candidate = 0; candidate < kUiLanguageCount; ++candidate) {
        // Only the start of the text is compared, so characters after a matching code are ignored.
        if (StartsWithNoCase(letters, UiLanguageCode(candidate))) language = static_cast<UiLanguage>(candidate);
    }
    return true;
}

UiLanguage LanguageForSystemLanguageId(uint16_t languageId) {
    // The bits above the low 10 hold the regional variant: 0x0407 and 0x0C07 both reduce to 0x07
    // and give German.
    switch (languageId & 0x3FF) {
    case 0x04: return Chinese;
    case 0x07: return German;
    case 0x0A: return Spanish;
    case 0x0C: return French;
    case 0x11: return Japanese;
    case 0x12: return Korean;
    default: return English;
    }
}

UiLanguage ChooseUiLanguage(const wchar_t* arguments, uint16_t systemLanguageId) {
    UiLanguage language = English;
    // An option with an unknown code still counts as present, so it gives English and not the
    // system's language.
    return ParseLanguageOption(arguments, language) ? language : LanguageForSystemLanguageId(systemLanguageId);
}

bool IsInstallSwitch(const wchar_t* arguments) {
    const wchar_t* option = FirstOption(arguments);
    return option && StartsWithNoCase(option, L"install");
}

bool IsUninstallSwitch(const wchar_t* arguments) {
    const wchar_t* option = FirstOption(arguments);
    // The second character is read only once the first is known to be a u, so the test cannot run
    // past the terminator.
    return option && FoldAscii(option[0]) == L'u' && (option[1] == L'\0' || IsBlank(option[1]));
}

bool HasSilentSwitch(const wchar_t* arguments) {
    return FindEngineSwitch(arguments, L"/silent", L"-silent") != nullptr;
}

bool HasFilesOnlySwitch(const wchar_t* arguments) {
    return FindEngineSwitch(arguments, L"/filesonly", L"-filesonly") != nullptr;
}

int32_t ParseEmulatedMonitorCount(const wchar_t* arguments) {
    const wchar_t* found = FindEngineSwitch(arguments, L"/emu", L"-emu");
    if (!found) return 0;
    const wchar_t* p = found + 4;
    // A bare "/emu" means 2, and "/emu:", "/emu:0" and "/emu:1" are raised to 2 below. There is no
    // upper limit here: "/emu:9" returns 9, and LayoutEmulatedMonitors cuts it to 4.
    if (*p != L':') return 2;
    ++p;
    return std::max(ReadInt32Digits(p), int32_t{2});
}

bool ParseScreenshotOption(const wchar_t* arguments, ScreenshotConfig& out) {
    const wchar_t* found = FindEngineSwitch(arguments, L"/screenshot:", L"-screenshot:");
    if (!found) return false;
    const wchar_t* p = found + 12;
    int32_t interval = ReadInt32Digits(p);
    // Missing digits read as 0 and are refused here, before anything is written to out.
    if (interval <= 0) return false;
    out.intervalSeconds = interval;
    // ReadInt32Digits has left p on the character after the seconds. In "/screenshot:30:D:\Shots"
    // that is the second colon, and the folder starts behind it; a colon with nothing after it
    // stores an empty folder.
    if (*p == L':') CopyFolder(p + 1, out.folder);
    return true;
}

}  // namespace wsse
