/*
 * Checks how the X11 module reads its command line. Argument lists go through Parse, and the tests
 * look either at the options that come back or at the error text and the help flag. Messages are
 * compared as whole strings, so a change to a range or to its wording in the parser must be made
 * in the table of bad cases too. The rest covers the width rule for text and clock, and the
 * reading of a window id handed over as text.
 */
#include "app/x11/module_options.h"

#include <gtest/gtest.h>

#include "engine/x11/target_window.h"

namespace orbelle_x11 {
namespace {

// Takes the list by value so that a test can write the arguments as a braced list. The list begins
// with the first option, not with a program name.
ParsedOptions Parse(std::vector<std::string> args) { return ParseModuleOptions(args); }

TEST(ModuleOptions, DefaultsAreTheScreenSaversOwn) {
    const ParsedOptions parsed = Parse({});
    // Stops the test here if there are no options, as the lines below dereference them.
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->target, Target::OwnWindow);
    EXPECT_EQ(parsed.options->speed, 8);
    EXPECT_EQ(parsed.options->style, 0);
    // The option itself takes 1 to 39, so 0 stands for no route given.
    EXPECT_EQ(parsed.options->route, 0);
    EXPECT_FALSE(parsed.options->info) << "not chosen: by the window's width";
    EXPECT_FALSE(parsed.options->clock);
    EXPECT_FALSE(parsed.options->seed);
    EXPECT_FALSE(parsed.options->deepDives);
}

TEST(ModuleOptions, ReadsEveryOptionInBothSpellings) {
    // One or two dashes, and a value after an equals sign or as the next argument, are mixed on
    // purpose. The seed is the largest that fits 32 bits.
    const ParsedOptions parsed = Parse({"-root", "--speed=3", "--style", "2", "--route", "28", "--no-info",
                                        "-no-clock", "--seed", "4294967295", "--threads", "2", "--hold-after", "1.5", "--frame-step", "30",
                                        "-deep", "--hold-below=1e-20"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const ModuleOptions& o = *parsed.options;
    EXPECT_EQ(o.target, Target::Root);
    EXPECT_EQ(o.speed, 3);
    EXPECT_EQ(o.style, 2);
    EXPECT_EQ(o.route, 28);
    // Compared with false because an unset choice would pass EXPECT_FALSE as well; this holds only
    // if the switch was read.
    EXPECT_EQ(o.info, false);
    EXPECT_EQ(o.clock, false);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.threads, 2);
    EXPECT_DOUBLE_EQ(o.holdAfter, 1.5);
    EXPECT_EQ(o.frameStep, 30);
    EXPECT_TRUE(o.deepDives);
    EXPECT_DOUBLE_EQ(o.holdBelow, 1e-20);
}

TEST(ModuleOptions, TheLastOfInfoAndNoInfoWins) {
    EXPECT_EQ(Parse({"--no-info", "--info"}).options->info, true);
    EXPECT_EQ(Parse({"--clock", "--no-clock"}).options->clock, false);
}

// The settings program's preview is a small window: no text and no clock
// there unless asked for; a window of 640 pixels or more shows both.
TEST(ModuleOptions, SmallWindowsShowTextAndClockOnlyWhenAskedTo) {
    const struct {
        // Empty means that neither switch was given, and then the width decides; a value wins at
        // either extreme, as true at 320 and false at 1920 show.
        std::optional<bool> chosen;
        int32_t width;
        bool shown;
    } cases[] = {
        {std::nullopt, 320, false}, {std::nullopt, 639, false}, {std::nullopt, 640, true}, {std::nullopt, 1920, true},
        {true, 320, true},          {false, 1920, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownInWindow(c.chosen, c.width), c.shown) << c.width << " " << c.chosen.value_or(-1);
    }
}

TEST(ModuleOptions, HelpFitsEightyColumnsAndNamesExitCodesAndEnvironment) {
    EXPECT_TRUE(Parse({"-h"}).help);
    // Help is also found behind other options.
    EXPECT_TRUE(Parse({"--speed", "3", "--help"}).help);
    const std::string help = ModuleUsage();
    size_t start = 0;
    // Each pass measures one line without its newline, from start up to end, then moves start past
    // that newline.
    for (size_t end = help.find('\n'); end != std::string::npos; start = end + 1, end = help.find('\n', start)) {
        EXPECT_LE(end - start, size_t{80}) << help.substr(start, end - start);
    }
    for (const char* word : {"Exit status", "2 on a bad option", "XSCREENSAVER_WINDOW", "LANGUAGE", "--style", "--deep"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

TEST(ModuleOptions, WindowIdInDecimalOrHex) {
    // 0x2a00007 and 44040199 are the same number, so both notations must give one id.
    EXPECT_EQ(Parse({"--window-id", "0x2a00007"}).options->windowId, 0x2a00007u);
    EXPECT_EQ(Parse({"-window-id", "44040199"}).options->windowId, 44040199u);
    // Giving an id also moves the target away from the default own window.
    EXPECT_EQ(Parse({"--window-id", "0x2a00007"}).options->target, Target::WindowId);
}

// Arguments that must be refused, with the complete message expected for them.
struct BadCase {
    std::vector<std::string> args;
    std::string message;
};

class BadOption : public testing::TestWithParam<BadCase> {};

TEST_P(BadOption, NamesTheOptionAndItsRange) {
    const ParsedOptions parsed = Parse(GetParam().args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, GetParam().message);
}

// Numbers are tried just outside their range: 0 and 11 for 1 to 10, -1 and 6 for 0 to 5, and 2^32
// for the seed. The -1 must be taken as the value of --style, not as another option. Cases are
// named by index because gtest allows no dashes or spaces in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOption,
    testing::Values(BadCase{{"--speed", "11"}, "--speed expects a whole number from 1 to 10, got '11'"},
                    BadCase{{"--speed", "0"}, "--speed expects a whole number from 1 to 10, got '0'"},
                    BadCase{{"--style", "6"}, "--style expects a whole number from 0 to 5, got '6'"},
                    BadCase{{"--style", "-1"}, "--style expects a whole number from 0 to 5, got '-1'"},
                    BadCase{{"--route", "40"}, "--route expects a whole number from 1 to 39, got '40'"},
                    BadCase{{"--route", "x"}, "--route expects a whole number from 1 to 39, got 'x'"},
                    BadCase{{"--seed", "4294967296"},
                            "--seed expects a whole number from 0 to 4294967295, got '4294967296'"},
                    BadCase{{"--window-id", "zz"}, "--window-id expects a window id (decimal or 0x hexadecimal), got 'zz'"},
                    BadCase{{"--speed"}, "--speed expects a value (1-10)"},
                    BadCase{{"--info=1"}, "--info takes no value"},
                    BadCase{{"--deep=1"}, "--deep takes no value"},
                    BadCase{{"--hold-below", "0"}, "--hold-below expects a view height above 0, got '0'"},
                    BadCase{{"--zoom", "3"}, "unknown option '--zoom'"}),
    [](const testing::TestParamInfo<BadCase>& info) { return "case" + std::to_string(info.index); });

TEST(DaemonWindow, ReadsTheIdTheDaemonExports) {
    // Hexadecimal 1e00003 is 31457283, the same window as in the next line.
    EXPECT_EQ(wsse::DaemonWindow("0x1e00003"), Window{0x1e00003});
    EXPECT_EQ(wsse::DaemonWindow("31457283"), Window{31457283});
    // getenv gives a null pointer for a variable that is not set.
    EXPECT_FALSE(wsse::DaemonWindow(nullptr));
    EXPECT_FALSE(wsse::DaemonWindow(""));
    EXPECT_FALSE(wsse::DaemonWindow("window"));
    // Zero is None in X11, so it names no window.
    EXPECT_FALSE(wsse::DaemonWindow("0"));
}

}  // namespace
}  // namespace orbelle_x11
