/*
 * Checks how the command line becomes a run mode, a preview window handle, a UI language and the
 * options for installing, emulated monitors and screenshots. Most tests are tables that pair an
 * argument text with the expected result, and each parser is called on the text independently. The
 * tables also fix how the parsers differ: the run mode follows the last mode switch, the install
 * switches count only in first place, and other options are found anywhere. Null arguments,
 * overlong numbers and unclosed quotes have defined results too.
 */
#include "engine/run/command_line.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace wsse {
namespace {

struct ModeCase {
    const wchar_t* arguments;
    RunMode mode;
    uint64_t handle;
};

class ParseRunModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(ParseRunModeTest, ChoosesModeAndHandle) {
    const ModeCase& c = GetParam();
    // Starts at a value no case expects, so a parser that leaves the handle unwritten fails, also
    // in the modes that have no handle.
    uint64_t handle = 12345;
    EXPECT_EQ(ParseRunMode(c.arguments, handle), c.mode) << c.arguments;
    EXPECT_EQ(handle, c.handle) << c.arguments;
}

// The last mode switch wins: "/S /c" gives Settings, "/c /s" FullScreen, and a later /s also
// clears a preview to handle 0. Longer words such as /style count as s, but known options such as
// /install, /emu, /lang and /screenshot must be passed over, or their first letters or values
// would change the mode. A quoted screenshot folder is skipped as a whole, so the "/p 7" inside it
// is ignored while a /p after the closing quote counts; an unclosed quote swallows the rest. A
// handle too large for 64 bits stops at UINT64_MAX.
INSTANTIATE_TEST_SUITE_P(
    Switches, ParseRunModeTest,
    testing::Values(
        ModeCase{L"", RunMode::Settings, 0},
        ModeCase{L"   ", RunMode::Settings, 0},
        ModeCase{L"/s", RunMode::FullScreen, 0},
        ModeCase{L"-W", RunMode::FullScreen, 0},
        ModeCase{L"/S /c", RunMode::Settings, 0},
        ModeCase{L"/c /s", RunMode::FullScreen, 0},
        ModeCase{L"/p 321", RunMode::Preview, 321},
        ModeCase{L"/p:321", RunMode::Preview, 321},
        ModeCase{L"/P : 321", RunMode::Preview, 321},
        ModeCase{L"/p", RunMode::Preview, 0},
        ModeCase{L"/p /s", RunMode::FullScreen, 0},
        ModeCase{L"/c:321", RunMode::Settings, 0},
        ModeCase{L"/style:3", RunMode::FullScreen, 0},
        ModeCase{L"/silent", RunMode::FullScreen, 0},
        ModeCase{L"/emu /uninstall /install /route:4 /interactive", RunMode::Settings, 0},
        ModeCase{L"/s /install", RunMode::FullScreen, 0},
        ModeCase{L"s c p", RunMode::Settings, 0},
        ModeCase{L"/lang:sp /lang:pl", RunMode::Settings, 0},
        ModeCase{L"/s /LANG:cs", RunMode::FullScreen, 0},
        ModeCase{L"/screenshot:5", RunMode::Settings, 0},
        ModeCase{L"/s /screenshot:5", RunMode::FullScreen, 0},
        ModeCase{L"/s /screenshot:5:\"C:\\my /p 7 shots\"", RunMode::FullScreen, 0},
        ModeCase{L"/screenshot:5:\"C:\\a b\" /p 9", RunMode::Preview, 9},
        ModeCase{L"/screenshot:5:\"unterminated /s", RunMode::Settings, 0},
        ModeCase{L"/", RunMode::Settings, 0},
        ModeCase{L"/s -", RunMode::FullScreen, 0},
        ModeCase{L"/p 99999999999999999999999", RunMode::Preview, UINT64_MAX}));

// Null acts like an empty text, and the handle is still reset from 7 to 0.
TEST(ParseRunMode, NullArgumentsGiveSettings) {
    uint64_t handle = 7;
    EXPECT_EQ(ParseRunMode(nullptr, handle), RunMode::Settings);
    EXPECT_EQ(handle, 0u);
}

// The second argument is the number of emulated monitors, 0 meaning no emulation.
TEST(RunsFullScreen, EmulationTurnsSettingsIntoFullScreenButNotPreview) {
    EXPECT_TRUE(RunsFullScreen(RunMode::FullScreen, 0));
    EXPECT_FALSE(RunsFullScreen(RunMode::Settings, 0));
    EXPECT_TRUE(RunsFullScreen(RunMode::Settings, 2));
    EXPECT_FALSE(RunsFullScreen(RunMode::Preview, 2));
}

// A quoted name ends at its closing quote, even with a switch directly behind it; a plain one ends
// at the first blank. Blanks before the arguments go, but those at their end stay. An unclosed
// quote leaves no arguments, and null gives an empty string, not null.
TEST(SkipProgramName, RemovesQuotedOrPlainProgramName) {
    struct Case { const wchar_t* commandLine; const wchar_t* arguments; };
    const Case cases[] = {
        {L"\"C:\\Program Files\\Orbelle.scr\" /s", L"/s"},
        {L"  \"C:\\a b\\o.scr\"/p 5", L"/p 5"},
        {L"C:\\Windows\\Orbelle.scr   /c:12  ", L"/c:12  "},
        {L"Orbelle.scr", L""},
        {L"\"C:\\never closed /s", L""},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_STREQ(SkipProgramName(c.commandLine), c.arguments) << c.commandLine;
    EXPECT_STREQ(SkipProgramName(nullptr), L"");
}

// The result is an offset into the arguments. In "-silent /silent" the dash form stands at 0, yet
// 8 is returned because the slash form is searched for first.
TEST(FindSwitch, SlashFormFirstThenDashFormWithTheCaseRule) {
    constexpr size_t npos = std::wstring_view::npos;
    struct Case { const wchar_t* arguments; LetterCase letters; size_t at; };
    const Case cases[] = {
        {L"a /SiLeNt b", LetterCase::Ignore, 2},   // ASCII letters fold for the engine's switches
        {L"a /SiLeNt b", LetterCase::Match, npos},  // the content's options match exactly
        {L"-silent /silent", LetterCase::Match, 8}, // the slash form wins wherever it stands
        {L"x -SILENT", LetterCase::Ignore, 2},
        {L"/sil", LetterCase::Ignore, npos},        // a shorter text never matches past its end
        {L"", LetterCase::Ignore, npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSwitch(c.arguments, L"/silent", L"-silent", c.letters), c.at) << c.arguments;
}

// Once the option is present, the system language no longer counts: an unknown, cut-off or empty
// code gives English even on a German system. Only the start of the value matters, so zh-CN is
// Chinese.
TEST(ChooseUiLanguage, OptionWinsOverSystemLanguage) {
    struct Case { const wchar_t* arguments; uint16_t system; UiLanguage expected; };
    constexpr uint16_t kGermanGermany = 0x0407;
    const Case cases[] = {
        {L"/lang:EN", kGermanGermany, English},
        {L"/lang:xx", kGermanGermany, English},
        {L"/lang:k", kGermanGermany, English},
        {L"/lang:", kGermanGermany, English},
        {L"/s", kGermanGermany, German},
        {L"/lang:de", 0x0409, German},
        {L"/s /LANG:KO", 0x0409, Korean},
        {L"-lang:ja", 0x0409, Japanese},
        {L"/lang:zh-CN", 0x0409, Chinese},
        {L"-lang:de /lang:fr", 0x0409, French},
        {L"/lang:Es", 0x0409, Spanish},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseUiLanguage(c.arguments, c.system), c.expected) << c.arguments;
}

// The primary language is the low ten bits: 0x0C07 & 0x3FF = 0x007 is German whatever the region.
// Languages without a translation, and 0, fall back to English.
TEST(LanguageForSystemLanguageId, MapsPrimaryLanguageOnly) {
    struct Case { uint16_t id; UiLanguage expected; };
    const Case cases[] = {
        {0x0804, Chinese}, {0x0404, Chinese}, {0x0C07, German}, {0x2C0A, Spanish}, {0x040C, French},
        {0x0411, Japanese}, {0x0412, Korean}, {0x0409, English}, {0x0410, English}, {0x0000, English},
        // Sub-language bits above the low ten must not disturb the primary language.
        {0xFC12, Korean},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageForSystemLanguageId(c.id), c.expected) << std::hex << c.id;
}

// Leading blanks are skipped, but any other word in first place hides a later switch. /install
// matches as a prefix, so "/installation" counts, while /u must stand alone, so "/uninstall" does
// not.
TEST(InstallSwitches, OnlyTheFirstOptionCounts) {
    struct Case { const wchar_t* arguments; bool install; bool uninstall; };
    const Case cases[] = {
        {L"/install", true, false},
        {L"  -INSTALL /silent", true, false},
        {L"/installation", true, false},
        {L"/instal", false, false},
        {L"/s /install", false, false},
        {L"setup /install", false, false},
        {L"/u", false, true},
        {L"-U /silent", false, true},
        {L"/uninstall", false, false},
        {L"/s /u", false, false},
        {L"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInstallSwitch(c.arguments), c.install) << c.arguments;
        EXPECT_EQ(IsUninstallSwitch(c.arguments), c.uninstall) << c.arguments;
    }
    EXPECT_FALSE(IsInstallSwitch(nullptr));
    EXPECT_FALSE(IsUninstallSwitch(nullptr));
}

// Unlike /install, this switch may follow other options, but it needs its slash or dash.
TEST(HasSilentSwitch, FoundAnywhereInEitherSpelling) {
    EXPECT_TRUE(HasSilentSwitch(L"/install /SILENT"));
    EXPECT_TRUE(HasSilentSwitch(L"-silent"));
    EXPECT_FALSE(HasSilentSwitch(L"/install silent"));
    EXPECT_FALSE(HasSilentSwitch(nullptr));
}

// 0 means the option is absent. When present, a missing, unreadable or smaller number is raised to
// 2. "/emu5" lacks the colon, so its 5 is not read, and a number too large stops at INT32_MAX.
TEST(ParseEmulatedMonitorCount, AtLeastTwoWhenPresent) {
    struct Case { const wchar_t* arguments; int32_t count; };
    const Case cases[] = {
        {L"", 0},          {L"/s", 0},        {L"/emu", 2},    {L"/emu:1", 2},
        {L"/emu:7", 7},    {L"/emu:", 2},     {L"/emu:x", 2},  {L"/EMU:3", 3},
        {L"-emu:4", 4},    {L"/emu5", 2},     {L"-emu:3 /emu:5", 5},
        {L"/emu:99999999999999", INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEmulatedMonitorCount(c.arguments), c.count) << c.arguments;
}

class ParseScreenshotOptionTest : public testing::Test {
protected:
    ScreenshotConfig config{};
};

// An unquoted folder ends at the first blank, a quoted one at its closing quote or the end of the
// text. In "3x:D:\x" the colon does not directly follow the digits, so the interval is 3 and there
// is no folder.
TEST_F(ParseScreenshotOptionTest, ReadsIntervalAndFolder) {
    struct Case { const wchar_t* arguments; int32_t interval; const wchar_t* folder; };
    const Case cases[] = {
        {L"/s /screenshot:5", 5, L""},
        {L"/s -SCREENSHOT:12:D:\\shots /p 4", 12, L"D:\\shots"},
        {L"/s /screenshot:5:\"C:\\My Shots\\run 1\" /c", 5, L"C:\\My Shots\\run 1"},
        {L"/screenshot:3:\"C:\\open ended", 3, L"C:\\open ended"},
        {L"/screenshot:3:", 3, L""},
        {L"/screenshot:3x:D:\\x", 3, L""},
    };
    for (const Case& c : cases) {
        // Needed for each row, since an option without a folder part leaves the earlier folder in
        // place.
        config = ScreenshotConfig{};
        ASSERT_TRUE(ParseScreenshotOption(c.arguments, config)) << c.arguments;
        EXPECT_EQ(config.intervalSeconds, c.interval) << c.arguments;
        EXPECT_STREQ(config.folder, c.folder) << c.arguments;
    }
}

TEST_F(ParseScreenshotOptionTest, NoPositiveIntervalIsNotScreenshotMode) {
    for (const wchar_t* arguments : {L"/s", L"/screenshot:0", L"/screenshot:x", L"/screenshot:", L"/screenshot 5",
                                     L"/screenshot:0:D:\\x"}) {
        // Marker values show that a refused option changes neither field, so a caller's settings
        // survive it. The colon is required: "/screenshot 5" is refused as well.
        config.intervalSeconds = -1;
        config.folder[0] = L'k';
        EXPECT_FALSE(ParseScreenshotOption(arguments, config)) << arguments;
        EXPECT_EQ(config.intervalSeconds, -1) << arguments;
        EXPECT_EQ(config.folder[0], L'k') << arguments;
    }
    EXPECT_FALSE(ParseScreenshotOption(nullptr, config));
}

// A folder set beforehand acts as the default, and only the interval is replaced.
TEST_F(ParseScreenshotOptionTest, WithoutFolderPartKeepsThePreviousFolder) {
    std::wcscpy(config.folder, L"E:\\kept");
    ASSERT_TRUE(ParseScreenshotOption(L"/screenshot:2", config));
    EXPECT_STREQ(config.folder, L"E:\\kept");
}

TEST_F(ParseScreenshotOptionTest, LongFolderIsCutTo259Units) {
    // A guard word right after the buffer catches a write past its end.
    struct Guarded { ScreenshotConfig config; wchar_t guard; } guarded{};
    guarded.guard = L'#';
    // Covers both ways of reading a folder, plain and quoted, each longer than the buffer. The 259
    // units leave room for the terminator, which wcslen relies on.
    for (std::wstring folder : {std::wstring(400, L'a'), L"\"" + std::wstring(300, L'b') + L"\""}) {
        std::wstring arguments = L"/s /screenshot:1:" + folder;
        ASSERT_TRUE(ParseScreenshotOption(arguments.c_str(), guarded.config));
        EXPECT_EQ(std::wcslen(guarded.config.folder), 259u);
        EXPECT_EQ(guarded.guard, L'#');
    }
}

}  // namespace
}  // namespace wsse
