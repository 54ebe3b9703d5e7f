/*
 * These tests cover printf-like formatting of wide text with typed arguments. FormatText returns a
 * string of its own, CopyText and FormatInto write into a caller's buffer of limited size, and
 * FormatPlaceholders lists the conversions a format contains. Much of the weight lies on bad
 * input, which must give a defined result instead of an exception or an overrun.
 */
#include "engine/text/text_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace wsse {
namespace {

// A formatted case: the format (for the failure message) and what FormatText made of it.
struct Formatted {
    // Just a pointer, so the format must outlive this object; the string literals used here do.
    const wchar_t* format;
    std::wstring text;
};

Formatted Format(const wchar_t* format, std::initializer_list<TextArg> args) { return {format, FormatText(format, args)}; }

// The conversion, not the argument, sets the width: 5000000000 under %u keeps its low 32 bits,
// 5000000000 - 4294967296 = 705032704. In the percentage row 42.5001 lies just above the half, so
// rounding to 43 does not depend on how ties are treated.
TEST(FormatText, ConversionsBehaveLikePrintfWithWideStrings) {
    const std::pair<Formatted, std::wstring> cases[] = {
        {Format(L"%s v%s is installed.\nReplace with %s?", {L"Orbelle Lite", L"1.2.0", L"Orbelle"}),
         L"Orbelle Lite v1.2.0 is installed.\nReplace with Orbelle?"},
        {Format(L"%s을(를) 제거하시겠습니까?", {L"Orbelle"}), L"Orbelle을(를) 제거하시겠습니까?"},
        {Format(L"[%8s|%-8s|%.2s|%.s]", {L"ab", L"cd", L"efgh", L"ij"}), L"[      ab|cd      |ef|]"},
        {Format(L" (%.0f%% in use)", {42.5001}), L" (43% in use)"},
        {Format(L"%5.1f|%g", {3.14159, 0.0001}), L"  3.1|0.0001"},
        {Format(L" (%d%% in use)", {-1}), L" (-1% in use)"},
        {Format(L"%04d|%04d|%-4d|%+d", {7, 12345, 3, 5}), L"0007|12345|3   |+5"},
        {Format(L"%x %X %#x", {255, 255, 255}), L"ff FF 0xff"},
        // %lu is a 32-bit DWORD as on Windows, whatever the width of long on the host.
        {Format(L"error %lu / %u / %llu", {-1, 5000000000LL, 5000000000LL}), L"error 4294967295 / 705032704 / 5000000000"},
        {Format(L"%I64u %I32u", {5000000000LL, 5000000000LL}), L"5000000000 705032704"},
        {Format(L"%c%c", {L'O', L'K'}), L"OK"},
        // A wide field is printed whole.
        {Format(L"%600d", {1}), std::wstring(599, L' ') + L"1"},
    };
    for (const auto& [formatted, expected] : cases) EXPECT_EQ(formatted.text, expected) << formatted.format;
}

// A missing argument or one of the wrong kind prints as empty text for %s and as 0 for %d, and
// surplus arguments are ignored. A large double saturates at the 64-bit limit, which %d prints in
// full.
TEST(FormatText, MismatchedOrMalformedInputNeverThrowsOrOverruns) {
    EXPECT_EQ(FormatText(L"%s and %s", {L"one"}), L"one and ");
    EXPECT_EQ(FormatText(L"%d", {1, 2}), L"1");
    EXPECT_EQ(FormatText(L"[%s]", {static_cast<const wchar_t*>(nullptr)}), L"[]");
    EXPECT_EQ(FormatText(L"[%s|%d]", {5, L"text"}), L"[|0]");
    EXPECT_EQ(FormatText(L"100%", {}), L"100%");
    EXPECT_EQ(FormatText(L"%%d", {1}), L"%d");
    EXPECT_EQ(FormatText(nullptr, {1}), L"");
    // Doubles outside the integer range saturate instead of being converted undefinedly.
    EXPECT_EQ(FormatText(L"%d|%d|%u", {1e300, std::nan(""), -1e300}), L"9223372036854775807|0|0");
    // Absurd widths and precisions are capped rather than thrown on or allocated.
    EXPECT_EQ(FormatText(L"%99999999999999999999s", {L"x"}).size(), 4096u);
    // This width does not fit a signed 32-bit integer, so it must be capped while it is parsed.
    EXPECT_EQ(FormatText(L"%4000000000d", {1}).size(), 4096u);
}

// The capacity includes the terminator, so 5 has room for four characters. The result is the
// length copied, or -1 after a cut.
TEST(CopyText, AlwaysTerminatesAndReportsCuts) {
    struct Case { int capacity; const wchar_t* text; int result; const wchar_t* copied; };
    const Case cases[] = {
        {5, L"abcd", 4, L"abcd"},
        {5, L"abcde", -1, L"abcd"},
        {1, L"abc", -1, L""},
        {5, L"", 0, L""},
    };
    for (const Case& c : cases) {
        // The buffer is larger than the greatest capacity used, so buffer[c.capacity] is a valid
        // element that still holds the '#' filler unless the copy ran too far.
        wchar_t buffer[8];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(CopyText(buffer, c.capacity, c.text), c.result) << c.capacity << " " << c.text;
        EXPECT_STREQ(buffer, c.copied) << c.capacity << " " << c.text;
        EXPECT_EQ(buffer[c.capacity], L'#') << "wrote past the capacity: " << c.capacity << " " << c.text;
    }
    // With capacity 0 there is no room even for a terminator, so nothing may be written.
    wchar_t untouched = L'#';
    EXPECT_EQ(CopyText(&untouched, 0, L"abc"), -1);
    EXPECT_EQ(untouched, L'#');
    EXPECT_EQ(CopyText(nullptr, 5, L"abc"), -1);
}

// 260 units leave 259 for text. In the second call %04d is a minimum width, so 12345 keeps its
// five digits: 8 + 1 + 8 + 5 + 4 = 26.
TEST(FormatInto, CutsAFormattedPathAt259Units) {
    wchar_t path[260];
    std::wstring folder(300, L'f');
    EXPECT_EQ(FormatInto(path, 260, L"%s\\fractal_%04d.png", {folder.c_str(), 3}), -1);
    EXPECT_EQ(std::wstring(path), folder.substr(0, 259));
    EXPECT_EQ(FormatInto(path, 260, L"%s\\fractal_%04d.png", {L"C:\\shots", 12345}), 26);
    EXPECT_STREQ(path, L"C:\\shots\\fractal_12345.png");
}

// Each entry keeps its flags, width and precision but drops the percent sign; a lone % at the end
// yields no entry.
TEST(FormatPlaceholders, ListsConversionsInOrderWithoutDoublePercent) {
    using List = std::vector<std::wstring>;
    EXPECT_EQ(FormatPlaceholders(L" (%.0f%% in use)"), (List{L".0f"}));
    EXPECT_EQ(FormatPlaceholders(L"%s v%s\n%-5d %lu %I64u"), (List{L"s", L"s", L"-5d", L"lu", L"I64u"}));
    EXPECT_EQ(FormatPlaceholders(L"100%% sure"), List{});
    EXPECT_EQ(FormatPlaceholders(L"%s trailing %"), (List{L"s"}));
    EXPECT_EQ(FormatPlaceholders(nullptr), List{});
}

}  // namespace
}  // namespace wsse
