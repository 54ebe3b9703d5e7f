/*
 * Checks how a log path is read from a command line: the option may start with a slash or a dash,
 * in either case.
 */
#include "fractal/content/view_log_option.h"

#include <gtest/gtest.h>

namespace fractal {
namespace {

TEST(ViewLogOptionTest, ReadsThePathQuotedOrToTheNextBlank) {
    struct Case {
        const wchar_t* line;
        const wchar_t* path;
    };
    // Quotes let a path hold blanks, and an unclosed quote runs to the end of the line. An option
    // without a path and no option at all both give an empty string.
    const Case cases[] = {
        {L"Orbelle.scr /s /viewlog:C:\\views.log /deep", L"C:\\views.log"},
        {L"Orbelle.scr /s /VIEWLOG:\"C:\\my views\\v.log\" /deep", L"C:\\my views\\v.log"},
        {L"Orbelle.scr /s -viewlog:\"C:\\open", L"C:\\open"},
        {L"Orbelle.scr /s /viewlog:", L""},
        {L"Orbelle.scr /s", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ReadViewLogOption(c.line), c.path);
    }
}

}  // namespace
}  // namespace fractal
