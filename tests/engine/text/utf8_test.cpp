#include "engine/text/utf8.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

TEST(Utf8Test, DecodesEveryLengthAndReplacesBrokenInput) {
    struct Case {
        const char* what;
        std::string_view utf8;
        std::wstring wide;
    };
    // A wide literal beyond U+FFFF is a surrogate pair where wchar_t has 16 bits,
    // which is exactly what the conversion must produce there.
    const Case cases[] = {
        {"empty", "", L""},
        {"ascii", "Seahorse Island", L"Seahorse Island"},
        {"two bytes", "Caf\xC3\xA9", L"Caf\u00E9"},
        {"three bytes", "\xE2\x98\x95 \xEC\xA4\x8C", L"\u2615 \uC90C"},
        {"four bytes", "\xF0\x9D\x84\x9E!", L"\U0001D11E!"},
        {"stray continuation", "a\x80z", L"a\uFFFDz"},
        {"cut sequence at the end", "a\xE2\x98", L"a\uFFFD"},
        {"cut sequence before ascii", "\xE2\x98z", L"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD"},
        {"invalid lead byte", "\xFF", L"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
    }
}

}  // namespace
}  // namespace wsse

namespace wsse {
namespace {

TEST(Utf8Test, EncodesEveryLengthAndReplacesWhatIsNoCodePoint) {
    // A round trip through both directions keeps text of every sequence length.
    const std::string text = "CPU: \xC2\xB9\xE2\x81\xB0 | \xF0\x9F\x8E\x89 z";
    EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text);
    EXPECT_EQ(WideToUtf8(L""), "");
    std::wstring lone(1, static_cast<wchar_t>(0xDC00));
    EXPECT_EQ(WideToUtf8(lone), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace wsse
