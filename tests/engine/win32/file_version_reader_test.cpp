/*
 * Checks that version numbers are read from this program's own resource, and that a failed read
 * leaves the caller's record unchanged.
 */
#include "engine/win32/file_version_reader.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace wsse {
namespace {

TEST(ReadFileVersionTest, ReadsThisProgramsVersionResource) {
    FileVersion version;
    ASSERT_TRUE(ReadModuleFileVersion(version));
    EXPECT_EQ(version.major, 1u);
    EXPECT_EQ(version.minor, 3u);
    EXPECT_EQ(version.build, 0u);
}

TEST(ReadFileVersionTest, LeavesTheRecordAloneForAFileWithoutVersion) {
    wchar_t folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // With 0 as its number, GetTempFileNameW creates an empty file: it exists but has no version,
    // unlike the path below.
    GetTempFileNameW(folder, L"ver", 0, path);
    FileVersion version{7, 8, 9};
    EXPECT_FALSE(ReadFileVersion(path, version));
    EXPECT_FALSE(ReadFileVersion(L"C:\\no\\such\\file.scr", version));
    EXPECT_EQ(version.major, 7u);
    EXPECT_EQ(version.build, 9u);
    DeleteFileW(path);
}

}  // namespace
}  // namespace wsse
