/*
 * Checks which paths count as this program's own screen saver. Each path is reduced to the part
 * after its last separator, and that part must equal one of the given edition names. The other
 * edition's name is optional.
 */
#include "engine/install/screen_saver_registration.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

// Only the file name part counts, whole and without regard to ASCII case.
TEST(ScreenSaverRegistrationTest, OnlyTheWholeFileNameCounts) {
    struct Case {
        const wchar_t* path;
        bool own;
    };
    const Case cases[] = {
        {L"C:\\Windows\\System32\\Orbelle.scr", true},
        {L"c:\\windows\\system32\\ORBELLE.SCR", true},
        {L"D:/Savers/orbelle.scr", true},
        {L"Orbelle.scr", true},
        {L"C:\\Windows\\System32\\OrbelleLite.scr", true},
        {L"C:\\Windows\\System32\\NotOrbelle.scr", false},
        {L"C:\\Windows\\System32\\Orbelle.scr.bak", false},
        {L"C:\\Orbelle.scr\\Other.scr", false},
        {L"C:\\Windows\\System32\\ORBELL~1.SCR", false},  // the caller passes the long form
        {L"C:\\Windows\\System32\\", false},
        {L"", false},
    };
    // Both edition names are passed, so a match with either one is enough.
    for (const Case& c : cases)
        EXPECT_EQ(IsOwnScreenSaver(c.path, L"Orbelle.scr", L"OrbelleLite.scr"), c.own) << c.path;
}

TEST(ScreenSaverRegistrationTest, WithoutAnOtherEditionOnlyThisEditionCounts) {
    // A null second name is allowed and matches nothing, so the other edition's path is refused
    // here.
    EXPECT_TRUE(IsOwnScreenSaver(L"C:\\Windows\\System32\\Orbelle.scr", L"Orbelle.scr", nullptr));
    EXPECT_FALSE(IsOwnScreenSaver(L"C:\\Windows\\System32\\OrbelleLite.scr", L"Orbelle.scr", nullptr));
    // An empty name never matches, even though this path's own file name part is empty too.
    EXPECT_FALSE(NamesScreenSaverFile(L"C:\\Windows\\System32\\", L""));
}

}  // namespace
}  // namespace wsse
