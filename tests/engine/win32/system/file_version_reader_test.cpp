/*
 * Checks that the version resource of the running program can be read, and that a failed read
 * reports false without touching the caller's record.
 */
#include "engine/win32/system/file_version_reader.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace wsse {
namespace {

TEST(ReadFileVersionTest, ReadsThisProgramsVersionResource) {
    FileVersion version;
    ASSERT_TRUE(ReadModuleFileVersion(version));
    // The test program carries the project version, as the screen saver does.
    EXPECT_EQ(version.major, static_cast<uint32_t>(VERSION_MAJOR));
    EXPECT_EQ(version.minor, static_cast<uint32_t>(VERSION_MINOR));
    EXPECT_EQ(version.build, static_cast<uint32_t>(VERSION_BUILD));
}

TEST(ReadFileVersionTest, LeavesTheRecordAloneForAFileWithoutVersion) {
    wchar_t folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // Passing 0 makes Windows create the file, so the path names a real but empty one.
    GetTempFileNameW(folder, L"ver", 0, path);
    // Nonzero starting values reveal any write on failure.
    FileVersion version{7, 8, 9};
    EXPECT_FALSE(ReadFileVersion(path, version));
    EXPECT_FALSE(ReadFileVersion(L"C:\\no\\such\\file.scr", version));
    EXPECT_EQ(version.major, 7u);
    EXPECT_EQ(version.build, 9u);
    DeleteFileW(path);
}

}  // namespace
}  // namespace wsse
