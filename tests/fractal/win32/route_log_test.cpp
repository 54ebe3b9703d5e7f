/*
 * Drives an interactive content with clicks and compares the route log it writes, byte for byte,
 * with text built from the view. A left click opens the log if needed, steers the flight and adds
 * a line; a click at (-1, -1) writes the exit line and closes the log. The fixture keeps the log
 * in a scratch folder, and the last test checks the folder used by default.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/win32/system/handle.h"
#include "fractal/flight/route_log_format.h"
#include "fractal/win32/fractal_content.h"
#include "fractal/win32/route_log.h"
#include "tests/support/gdi_test_support.h"

namespace fractal {
namespace {

using namespace testing_support;

// Each format used here takes exactly three doubles; their text stays far below the 255 characters
// that fit.
std::string FormatLine(const char* format, double a, double b, double c) {
    char line[256];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

// An interactive content whose log goes to a scratch folder under %TEMP%.
class RouteLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        base = std::wstring(temp) + L"orbelle_route_log_test";
        // Only the parent is made here. The inner folder is left for the content to create, which
        // lets a test put a file in its place.
        CreateDirectoryW(base.c_str(), nullptr);
        folder = base + L"\\interactive";
        content.SetRouteLogFolder(folder);
        content.Initialize(kWidth, kHeight, false);
        content.Update(0);
    }
    // The order matters: the log is closed before it is deleted, and RemoveDirectoryW takes only
    // empty folders, so the inner one goes first.
    void TearDown() override {
        CloseRouteLog();
        DeleteFileW(LogPath().c_str());
        RemoveDirectoryW(folder.c_str());
        RemoveDirectoryW(base.c_str());
    }

    std::wstring LogPath() const { return RouteLogPath(folder, content.View().routeIndex); }
    std::string ReadLog() const {
        // Binary mode keeps the \r\n line ends that the expected text spells out.
        std::ifstream file(std::filesystem::path(LogPath()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    std::string Header() const {
        const RenderParams& view = content.View();
        return "# route=" + std::to_string(view.routeIndex) + " (" + view.routeName + ")\r\n# zoom_depth, cx, cy\r\n";
    }

    static constexpr int kWidth = 80;
    static constexpr int kHeight = 60;
    // Declared before the content, so it is set up first and outlives it.
    ScratchSettingsKey key;
    FractalContent content;
    std::wstring base, folder;
};

TEST_F(RouteLogTest, ClicksSteerAndAreLoggedUntilTheExitLine) {
    const RenderParams view = content.View();
    EXPECT_TRUE(content.HandleClick(20, 45, kWidth, kHeight));
    EXPECT_TRUE(IsRouteLogOpen());
    // 20 of 80 pixels is a quarter of the view's width left of the centre (0.25 - 0.5); 45 of 60
    // is a quarter of its height past the centre.
    const double px = view.centerX + view.aspectRatio * (20.0 / kWidth - 0.5) * view.viewHeight;
    const double py = view.centerY + (45.0 / kHeight - 0.5) * view.viewHeight;
    EXPECT_TRUE(content.Navigator().steered);
    EXPECT_EQ(content.Navigator().targetX, px);
    EXPECT_EQ(content.Navigator().targetY, py);

    content.HandleClick(-1, -1, kWidth, kHeight);
    EXPECT_FALSE(IsRouteLogOpen());
    // A view of height 2 has depth 1; a height of 0.5 gives 4.
    const double depth = 2 / view.viewHeight;
    EXPECT_EQ(ReadLog(), Header() + FormatLine("%.6e, %.17g, %.17g\r\n", depth, px, py) +
                             FormatLine("# EXIT at zoom=%.6e, center=(%.17g, %.17g)\r\n", depth, view.centerX,
                                        view.centerY));
}

TEST_F(RouteLogTest, RightClickFirstWritesOnlyHeadersAndExit) {
    const RenderParams view = content.View();
    content.HandleClick(-1, -1, kWidth, kHeight);
    EXPECT_FALSE(content.Navigator().steered);
    EXPECT_EQ(ReadLog(), Header() + FormatLine("# EXIT at zoom=%.6e, center=(%.17g, %.17g)\r\n",
                                               2 / view.viewHeight, view.centerX, view.centerY));
}

TEST_F(RouteLogTest, WithoutALogAClickHasNoEffectAndTheNextTriesAgain) {
    // A file where the folder should be: the folder cannot be created.
    wsse::UniqueFile blocker(CreateFileW(folder.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(blocker);
    // Closes the handle but leaves the file on disk. It was opened without sharing, so the
    // DeleteFileW below would fail while it is open.
    blocker.Reset();
    // The click still counts as handled although it neither opens a log nor steers.
    EXPECT_TRUE(content.HandleClick(10, 10, kWidth, kHeight));
    EXPECT_FALSE(IsRouteLogOpen());
    EXPECT_FALSE(content.Navigator().steered);

    DeleteFileW(folder.c_str());
    content.HandleClick(10, 10, kWidth, kHeight);
    EXPECT_TRUE(IsRouteLogOpen());
    EXPECT_TRUE(content.Navigator().steered);
}

TEST(RouteLogFolderTest, ProductLogSitsBesideTheProgram) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring expected(program);
    // Keeps the path up to and including the last backslash, so C:\x\t.exe gives C:\x\interactive.
    expected = expected.substr(0, expected.rfind(L'\\') + 1) + L"interactive";
    EXPECT_EQ(ProgramRouteLogFolder(), expected);
}

}  // namespace
}  // namespace fractal
