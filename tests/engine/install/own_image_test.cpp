#include "engine/install/own_image.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

// The running image and an open file are one file only when their names are one name,
// in the forms Windows and wine give.
TEST(OwnImageTest, TheImageMatchesOnlyTheFileOfItsName) {
    const wchar_t* nativeName = L"\\Device\\HarddiskVolume3\\Users\\Ann\\Downloads\\Orbelle.scr";
    const wchar_t* dosName = L"\\\\?\\C:\\Users\\Ann\\Downloads\\Orbelle.scr";
    struct Case {
        const wchar_t* image;
        bool matches;
    };
    const Case cases[] = {
        {L"\\Device\\HarddiskVolume3\\Users\\Ann\\Downloads\\Orbelle.scr", true},    // Windows
        {L"\\Device\\HarddiskVolume3\\Users\\Ann\\Downloads\\ORBELLE.SCR", true},    // case
        {L"\\??\\C:\\Users\\Ann\\Downloads\\Orbelle.scr", true},                      // wine
        {L"\\Device\\HarddiskVolume3\\Users\\Ann\\Downloads\\Orbelle.scr.old", false},  // renamed away
        {L"\\Device\\HarddiskVolume2\\Users\\Ann\\Downloads\\Orbelle.scr", false},   // another volume
        {L"\\??\\D:\\Users\\Ann\\Downloads\\Orbelle.scr", false},
        {L"C:\\Users\\Ann\\Downloads\\Orbelle.scr", false},                           // no native name
        {L"\\??\\", false},
        {L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageNameMatchesFile(c.image, nativeName, dosName), c.matches) << c.image;
    EXPECT_FALSE(ImageNameMatchesFile(L"", L"", L""));
    EXPECT_FALSE(ImageNameMatchesFile(L"\\??\\", L"", L"\\\\?\\"));
}

}  // namespace
}  // namespace wsse
