/*
 * Runs the update check from the request to the window message that reports its result, with a
 * canned feed in place of the network. Each test fills in the feed, runs UpdateCheckThread
 * directly or through StartUpdateCheck, and takes the posted UpdateResultMessage from the window's
 * queue. A newer release brings an UpdateInfo record that the receiver owns; the other results
 * bring none. The last test uses the real fetch on a port without a listener.
 */
#include "engine/win32/dialog/update_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text/ui_language.h"
#include "engine/win32/system/handle.h"

namespace wsse {
namespace {

// Versions around this program's own, which carries the screen saver's version resource.
std::string VersionText(int major, int minor, int build) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
}
const std::string kThisVersion = VersionText(VERSION_MAJOR, VERSION_MINOR, VERSION_BUILD);
// One more in the minor number is newer whatever the build is: 1.3.7 would give 1.4.0.
const std::string kNewerVersion = VersionText(VERSION_MAJOR, VERSION_MINOR + 1, 0);

// The canned release feed that stands in for the network.
struct CannedFeed {
    std::string body;
    bool answered = true;
    UpdateRequest seen;
};
// CannedGet is a plain function with no object to keep state in, so it reads its answer and
// records the request here. When the check has its own thread, a test may read seen only after the
// result has arrived.
CannedFeed canned;

bool CannedGet(const UpdateRequest& request, std::string& body) {
    canned.seen = request;
    body = canned.body;
    return canned.answered;
}

// The flag tells a check that posted nothing from one whose result has the value 0.
struct Posted {
    bool arrived = false;
    WPARAM result = 0;
    std::unique_ptr<UpdateInfo> info;
};

class UpdateCheckTest : public testing::Test {
protected:
    void SetUp() override {
        // A message-only window is invisible but has posted messages like any other. It must
        // belong to the test's thread, because PeekMessageW finds messages only for windows of the
        // calling thread.
        window_.Reset(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
        ASSERT_TRUE(window_);
        canned = CannedFeed{};
    }
    void TearDown() override {
        window_.Reset();
        SetCurrentUiLanguage(English);
    }

    // Host, path and port keep their defaults, which CannedGet does not look at; a test with a
    // real fetch fills them in.
    std::unique_ptr<UpdateRequest> Request() const {
        auto request = std::make_unique<UpdateRequest>();
        request->window = window_.Get();
        return request;
    }

    // The one result posted for a check, and that no second one follows.
    Posted WaitForResult() {
        Posted posted;
        MSG message{};
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(1)) {
            if (!PeekMessageW(&message, window_.Get(), UpdateResultMessage, UpdateResultMessage, PM_REMOVE)) continue;
            // The smart pointer takes over the record that came in the LPARAM. A zero LPARAM
            // leaves it empty.
            posted = Posted{true, message.wParam, std::unique_ptr<UpdateInfo>(reinterpret_cast<UpdateInfo*>(message.lParam))};
            break;
        }
        // A second message would need a moment to arrive, and without this pause the check below
        // could miss it.
        Sleep(50);
        EXPECT_FALSE(PeekMessageW(&message, window_.Get(), UpdateResultMessage, UpdateResultMessage, PM_NOREMOVE));
        return posted;
    }

    UniqueWindow window_;
};

// The raw literal keeps the backslashes, so the feed contains the JSON escape \/ and the expected
// address shows it resolved.
const std::string kNewer = R"({"html_url":"https:\/\/example.test\/o\/r\/releases\/tag\/v)" + kNewerVersion +
                           R"(","tag_name":"v)" + kNewerVersion + R"("})";

TEST_F(UpdateCheckTest, PostsTheNewerReleaseWithItsChangeLog) {
    canned.body = kNewer;
    UpdateCheckThread(Request(), CannedGet);
    Posted posted = WaitForResult();
    ASSERT_TRUE(posted.arrived);
    EXPECT_EQ(posted.result, static_cast<WPARAM>(UpdateIsAvailable));
    ASSERT_TRUE(posted.info);
    // Copying char by char into a wide string is enough here, since a version holds just digits
    // and dots.
    EXPECT_EQ(std::wstring(posted.info->version), std::wstring(kNewerVersion.begin(), kNewerVersion.end()));
    EXPECT_STREQ(posted.info->url, L"https://example.test/o/r/blob/main/CHANGELOG.md");
}

TEST_F(UpdateCheckTest, KoreanUiGetsTheKoreanChangeLog) {
    // The language has to be set before the check runs, because it decides which change log the
    // address names.
    SetCurrentUiLanguage(Korean);
    canned.body = kNewer;
    UpdateCheckThread(Request(), CannedGet);
    Posted posted = WaitForResult();
    ASSERT_TRUE(posted.info);
    EXPECT_STREQ(posted.info->url, L"https://example.test/o/r/blob/main/CHANGELOG.ko.md");
}

TEST_F(UpdateCheckTest, PostsLatestOrFailedWithoutARecord) {
    // The program's own version and an older one both count as latest. In the last row CannedGet
    // returns false, as a fetch without an answer would.
    struct Case {
        std::string body;
        bool answered;
        UpdateCheckResult result;
    } cases[] = {
        {R"({"tag_name":")" + kThisVersion + R"("})", true, UpdateIsLatest},
        {R"({"tag_name":"v0.9.9"})", true, UpdateIsLatest},
        {R"({"tag_name":"v1.4"})", true, UpdateCheckFailed},  // two numbers are no tag
        {R"({"message":"Not Found"})", true, UpdateCheckFailed},
        {"", false, UpdateCheckFailed},
    };
    for (const Case& c : cases) {
        canned.body = c.body;
        canned.answered = c.answered;
        UpdateCheckThread(Request(), CannedGet);
        Posted posted = WaitForResult();
        EXPECT_TRUE(posted.arrived) << c.body;
        EXPECT_EQ(posted.result, static_cast<WPARAM>(c.result)) << c.body;
        EXPECT_FALSE(posted.info) << c.body;
    }
}

TEST_F(UpdateCheckTest, StartRunsTheCheckOnItsOwnThreadWithTheConfiguration) {
    canned.body = kNewer;
    // This returns while the check may still be running; waiting for the message is what makes
    // reading canned.seen below valid.
    StartUpdateCheck(window_.Get(), L"feed.example.test", L"/repos/o/r/releases/latest", nullptr, CannedGet);
    Posted posted = WaitForResult();
    ASSERT_TRUE(posted.arrived);
    EXPECT_EQ(posted.result, static_cast<WPARAM>(UpdateIsAvailable));
    EXPECT_STREQ(canned.seen.host, L"feed.example.test");
    EXPECT_STREQ(canned.seen.path, L"/repos/o/r/releases/latest");
    EXPECT_STREQ(canned.seen.userAgent, L"ScreenSaver/1.0");
    // Neither an agent text nor a port is handed to StartUpdateCheck, so both values are defaults.
    EXPECT_EQ(canned.seen.port, INTERNET_DEFAULT_HTTPS_PORT);
}

TEST_F(UpdateCheckTest, RealFetchFailsFastWithoutAServer) {
    auto request = Request();
    wcscpy(request->host, L"localhost");
    wcscpy(request->path, L"/");
    request->port = 9;  // discard: nothing listens there
    // The measured time covers the fetch, which runs on this thread, and the wait in WaitForResult
    // with its 50 ms pause.
    DWORD start = GetTickCount();
    UpdateCheckThread(std::move(request), GetReleaseFeed);
    Posted posted = WaitForResult();
    EXPECT_EQ(posted.result, static_cast<WPARAM>(UpdateCheckFailed));
    EXPECT_LT(GetTickCount() - start, 10000u);
}

}  // namespace
}  // namespace wsse
