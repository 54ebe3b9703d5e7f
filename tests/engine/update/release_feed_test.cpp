/*
 * Checks how the JSON text of a release feed becomes a verdict: update available, already latest
 * or check failed, with the version and the address to show. A table of cases drives JudgeRelease
 * from the body to these three results. The tests after it take the steps one by one: reading a
 * quoted field, reading three numbers from a tag, deriving the change log address from the release
 * page and comparing versions. Neither a network nor a window is involved.
 */
#include "engine/update/release_feed.h"

#include <gtest/gtest.h>

#include <string>

namespace wsse {
namespace {

constexpr FileVersion kModule{1, 3, 0};

// Tag and page go in as they are, without escaping, so a case that needs JSON escapes has to write
// them itself.
std::string Feed(const std::string& tag, const std::string& page) {
    return "{\"url\":\"x\",\"html_url\":\"" + page + "\",\"id\":1,\"tag_name\":\"" + tag + "\",\"draft\":false}";
}

const std::string kReleasePage = "https://example.test/o/r/releases/tag/v1.4.0";

// One feed with its expected verdict. The text in what also becomes the test's name; version and
// url stay empty unless the result is UpdateIsAvailable.
struct VerdictCase {
    const char* what;
    std::string body;
    FileVersion module;
    UiLanguage language;
    UpdateCheckResult result;
    const wchar_t* version;
    const wchar_t* url;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.what; }

class JudgeReleaseTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(JudgeReleaseTest, ReadsTheFeed) {
    const VerdictCase& c = GetParam();
    ReleaseVerdict verdict = JudgeRelease(c.body, c.module, c.language);
    EXPECT_EQ(verdict.result, c.result);
    EXPECT_EQ(verdict.version, c.version);
    EXPECT_EQ(verdict.url, c.url);
}

// The opening takes 9 bytes and the filler 8200, so the tag begins past the 8191 bytes named in
// its case. Version 9.0.0 would count as newer if it were read, so a failed check proves the cut.
std::string LongFeedWithLateTag() {
    std::string body = "{\"body\":\"" + std::string(8200, 'x') + "\",";
    return body + "\"tag_name\":\"v9.0.0\",\"html_url\":\"https://example.test/\"}";
}

// A release page is cut before /releases/tag/ and gets /blob/main/CHANGELOG.md appended; a page
// without that part is kept as it is. A missing page or one that is not https empties the address,
// yet the update is still reported. Numbers decide, not text: 1.10.0 beats 1.9.5 because 10 > 9.
// 4294967296 is 2 to the power of 32, one more than 32 bits hold. The zero byte case passes the
// length 8, since a string built from the bare literal would end before the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeReleaseTest,
    testing::Values(
        VerdictCase{"v1.4.0 against 1.3.0", Feed("v1.4.0", kReleasePage), kModule, English, UpdateIsAvailable,
                    L"1.4.0", L"https://example.test/o/r/blob/main/CHANGELOG.md"},
        VerdictCase{"Korean change log", Feed("V1.4.0", kReleasePage), kModule, Korean, UpdateIsAvailable, L"1.4.0",
                    L"https://example.test/o/r/blob/main/CHANGELOG.ko.md"},
        VerdictCase{"same version", Feed("1.3.0", kReleasePage), kModule, English, UpdateIsLatest, L"", L""},
        VerdictCase{"older release", Feed("v1.2.9", kReleasePage), kModule, English, UpdateIsLatest, L"", L""},
        VerdictCase{"two numbers", Feed("v1.4", kReleasePage), kModule, English, UpdateCheckFailed, L"", L""},
        VerdictCase{"numbers, not text", Feed("1.10.0", kReleasePage), FileVersion{1, 9, 5}, English,
                    UpdateIsAvailable, L"1.10.0", L"https://example.test/o/r/blob/main/CHANGELOG.md"},
        VerdictCase{"tag beyond 8191 bytes", LongFeedWithLateTag(), kModule, English, UpdateCheckFailed, L"", L""},
        VerdictCase{"escaped slashes", Feed("v2.0.0", "https:\\/\\/example.test\\/o\\/r\\/releases\\/tag\\/v2"),
                    kModule, English, UpdateIsAvailable, L"2.0.0",
                    L"https://example.test/o/r/blob/main/CHANGELOG.md"},
        VerdictCase{"numeric tag", "{\"tag_name\": 140, \"html_url\":\"https://example.test/\"}", kModule, English,
                    UpdateCheckFailed, L"", L""},
        VerdictCase{"blanks and colons before the value",
                    "{\"tag_name\" \t\r\n:  : \"v1.4.0\", \"html_url\"  :  \"" + kReleasePage + "\"}", kModule,
                    English, UpdateIsAvailable, L"1.4.0", L"https://example.test/o/r/blob/main/CHANGELOG.md"},
        VerdictCase{"page without a release tag", Feed("v1.4.0", "https://example.test/o/r/releases"), kModule,
                    English, UpdateIsAvailable, L"1.4.0", L"https://example.test/o/r/releases"},
        VerdictCase{"no page", "{\"tag_name\":\"v1.4.0\"}", kModule, English, UpdateIsAvailable, L"1.4.0", L""},
        VerdictCase{"page not https", Feed("v1.4.0", "file:///C:/Windows/System32/calc.exe"), kModule, English,
                    UpdateIsAvailable, L"1.4.0", L""},
        VerdictCase{"share as page", Feed("v1.4.0", "\\\\\\\\host\\\\share\\\\x.exe"), kModule, English,
                    UpdateIsAvailable, L"1.4.0", L""},
        VerdictCase{"error answer", "{\"message\":\"Not Found\"}", kModule, English, UpdateCheckFailed, L"", L""},
        VerdictCase{"empty tag", Feed("", kReleasePage), kModule, English, UpdateCheckFailed, L"", L""},
        VerdictCase{"number past 32 bits", Feed("v1.4294967296.0", kReleasePage), kModule, English,
                    UpdateCheckFailed, L"", L""},
        VerdictCase{"zero byte ends the text", std::string("{\"x\":1}\0", 8) + Feed("v1.4.0", kReleasePage), kModule,
                    English, UpdateCheckFailed, L"", L""}),
    [](const testing::TestParamInfo<VerdictCase>& info) {
        // Test names may hold letters, digits and underscores, so "v1.4.0 against 1.3.0" becomes
        // v1_4_0_against_1_3_0. Two cases that differ in punctuation alone would get the same
        // name, which is not allowed. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(JudgeReleaseTest, FailsWithoutTheModulesVersion) {
    // The feed itself is good and would report an update, so the failure comes from the absent
    // module version.
    EXPECT_EQ(JudgeRelease(Feed("v1.4.0", kReleasePage), std::nullopt, English).result, UpdateCheckFailed);
}

TEST(ReadFeedFieldTest, CutsAtCapacityAndEndsAtAnEscapedQuote) {
    // Six bytes leave room for five characters and the ending zero, so "abcdefgh" is cut to
    // "abcde" and still counts as read.
    char out[6];
    EXPECT_TRUE(ReadFeedField("\"n\":\"abcdefgh\"", "n", out, sizeof out));
    EXPECT_STREQ(out, "abcde");
    // The field holds ab\"cd. Reading stops at the quote although a backslash precedes it, and the
    // backslash stays in the output.
    EXPECT_TRUE(ReadFeedField("\"n\":\"ab\\\"cd\"", "n", out, sizeof out));
    EXPECT_STREQ(out, "ab\\");
    EXPECT_FALSE(ReadFeedField("\"n\":\"", "n", out, sizeof out));  // unterminated and empty
    // A failed read still writes the buffer: the "ab\" of the call before is gone.
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(ReadFeedField("\"n\":\"x", "n", out, sizeof out));  // the text ends the value
    EXPECT_STREQ(out, "x");
}

TEST(ParseReleaseTagTest, IgnoresTextAfterTheThirdNumber) {
    FileVersion v;
    ASSERT_TRUE(ParseReleaseTag("v1.2.3-beta.4", v));
    EXPECT_EQ(v.major, 1u);
    EXPECT_EQ(v.minor, 2u);
    EXPECT_EQ(v.build, 3u);
    // One leading v is accepted, a second is not, and a sign before a number is refused as well.
    EXPECT_FALSE(ParseReleaseTag("vv1.2.3", v));
    EXPECT_FALSE(ParseReleaseTag("1.-2.3", v));
}

TEST(ChangeLogAddressTest, CutsALongPageToTheField) {
    // The part before /releases/tag is already 21 + 600 = 621 characters long, so the result has
    // to be shortened. The cut must fall at the end, leaving the scheme whole.
    std::string page = "https://example.test/" + std::string(600, 'a') + "/releases/tag/v1";
    std::wstring url = ChangeLogAddress(page, English);
    EXPECT_LE(url.size(), 479u);
    EXPECT_EQ(url.substr(0, 8), L"https://");
}

TEST(CompareVersionsTest, ComparesNumbersInOrder) {
    // The first differing number decides, so the 99s after a lower major number do not matter.
    EXPECT_TRUE(IsNewerVersion({2, 0, 0}, {1, 99, 99}));
    EXPECT_TRUE(IsNewerVersion({1, 3, 1}, {1, 3, 0}));
    EXPECT_FALSE(IsNewerVersion({1, 3, 0}, {1, 3, 0}));
    // Read as a signed number this major would be negative and lose against 1.
    EXPECT_TRUE(IsNewerVersion({0x80000000u, 0, 0}, {1, 0, 0}));  // unsigned
    // The minor numbers settle it, 2 against 3, before the builds 9 and 0 are looked at. A result
    // of -1 means the first version is older.
    EXPECT_EQ(CompareVersions({1, 2, 9}, {1, 3, 0}), -1);
}

}  // namespace
}  // namespace wsse
