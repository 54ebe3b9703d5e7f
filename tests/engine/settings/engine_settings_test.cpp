/*
 * These tests check how settings pass between EngineSettings and a store of raw bytes, and where
 * the registry path is kept. Loading runs against an in-memory store that can hold data of the
 * wrong length, which shows the difference between a stored zero and an unreadable value. The
 * settings key path is shared by the whole process, so the test that changes it has to put it
 * back.
 */
#include "engine/settings/engine_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/settings/memory_settings_store.h"

namespace wsse {
namespace {

using testing_support::MemorySettingsStore;

// Every field flipped away from its default, so a load that leaves a field alone shows.
EngineSettings Opposite() {
    EngineSettings settings;
    settings.ForceCPU = settings.FollowPowerPlan = true;
    settings.ShowContent = settings.ShowOverlay = settings.ShowClock = false;
    return settings;
}

// Starting from Opposite() proves that a missing value is replaced by its default rather than left
// as the caller had it.
TEST(LoadEngineSettings, EmptyKeyGivesDefaultsInEveryField) {
    MemorySettingsStore store;
    EngineSettings settings = Opposite();
    LoadEngineSettings(store, settings);
    EXPECT_FALSE(settings.ForceCPU);
    EXPECT_TRUE(settings.ShowContent);
    EXPECT_TRUE(settings.ShowOverlay);
    EXPECT_TRUE(settings.ShowClock);
    EXPECT_FALSE(settings.FollowPowerPlan);
    // The comparison covers names, order and number of reads, so a setting added to the loader
    // must be added here too.
    EXPECT_EQ(store.reads, (std::vector<std::wstring>{L"ForceCPU", L"ShowContent", L"ShowOverlay", L"ShowClock",
                                                      L"FollowPowerPlan"}));
}

// Following the power plan lets the display go dark, so only the word the dialog writes turns it on.
TEST(LoadEngineSettings, FollowPowerPlanOnlyForTheWordOne) {
    // The match is on the value 1, not on non-zero: {1} is zero-extended to 1 and counts, while
    // the character '1' is 49 and does not.
    struct Case { std::vector<uint8_t> bytes; bool follow; };
    const Case cases[] = {
        {{1, 0, 0, 0}, true},
        {{1}, true},
        {{0, 0, 0, 0}, false},
        {{2, 0, 0, 0}, false},
        {{0xFF, 0xFF, 0xFF, 0xFF}, false},
        {{1, 0, 0, 0, 0}, false},  // unreadable
        {{'1', 0, 0, 0}, false},   // the character, not the word
    };
    for (const Case& c : cases) {
        MemorySettingsStore store;
        store.SetBytes(L"FollowPowerPlan", c.bytes);
        // FollowPowerPlan is true beforehand, so each false result was written by the load.
        EngineSettings settings = Opposite();
        LoadEngineSettings(store, settings);
        EXPECT_EQ(settings.FollowPowerPlan, c.follow) << c.bytes.size() << " bytes, first " << int(c.bytes[0]);
    }
}

// The same bytes go to two settings with opposite defaults, false for ForceCPU and true for
// ShowClock. Equal results therefore mean the word was read, and false with true means both fell
// back. The bytes {0, 0, 0, 0x80} form 0x80000000, which is negative as a signed number, so a test
// for greater than zero would get it wrong.
TEST(LoadEngineSettings, ReadableWordIsTrueExactlyWhenNonZero) {
    struct Case { std::vector<uint8_t> bytes; bool forceCpu; bool showClock; };
    const Case cases[] = {
        {{0, 0, 0, 0}, false, false},
        {{1, 0, 0, 0}, true, true},
        {{2, 0, 0, 0}, true, true},
        {{0, 0, 0, 0x80}, true, true},
        {{0}, false, false},                 // shorter data is zero-extended
        {{}, false, false},                  // an empty value reads as the word 0
        {{1, 0, 0, 0, 0}, false, true},      // longer than 4 bytes: unreadable, so the default
        {{'o', 0, 'f', 0, 'f', 0, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        MemorySettingsStore store;
        store.SetBytes(L"ForceCPU", c.bytes);
        store.SetBytes(L"ShowClock", c.bytes);
        EngineSettings settings = Opposite();
        LoadEngineSettings(store, settings);
        EXPECT_EQ(settings.ForceCPU, c.forceCpu) << c.bytes.size() << " bytes";
        EXPECT_EQ(settings.ShowClock, c.showClock) << c.bytes.size() << " bytes";
        // These two have no stored value, so they return to true from the false that Opposite()
        // gave them.
        EXPECT_TRUE(settings.ShowContent);
        EXPECT_TRUE(settings.ShowOverlay);
    }
}

TEST(WriteSetting, StoresWordsThatLoadBack) {
    MemorySettingsStore store;
    WriteSettingBool(store, L"ShowOverlay", false);
    WriteSettingBool(store, L"ForceCPU", true);
    WriteSettingBool(store, L"FollowPowerPlan", true);
    // Words are stored lowest byte first, so -2, or 0xFFFFFFFE, becomes FE FF FF FF.
    WriteSettingInt(store, L"ZoomSpeed", -2);
    EXPECT_EQ(store.values[L"ShowOverlay"], (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(store.values[L"ForceCPU"], (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(store.values[L"ZoomSpeed"], (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));

    // The three values checked below differ from the defaults, so they can only come from the
    // store.
    EngineSettings settings;
    LoadEngineSettings(store, settings);
    EXPECT_TRUE(settings.ForceCPU);
    EXPECT_FALSE(settings.ShowOverlay);
    EXPECT_TRUE(settings.FollowPowerPlan);
}

TEST(SettingsKeyPath, DefaultUntilSetAndNullKeepsTheCurrentPath) {
    EXPECT_STREQ(SettingsKeyPath(), L"Software\\ScreenSaver");
    SetSettingsKeyPath(nullptr);
    EXPECT_STREQ(SettingsKeyPath(), L"Software\\ScreenSaver");
    {
        // The string is overwritten and then destroyed before the path is read again, so the
        // setter has to keep its own copy of the characters.
        std::wstring transient = L"Software\\Orbelle";
        SetSettingsKeyPath(transient.c_str());
        transient.assign(L"overwritten");
    }
    EXPECT_STREQ(SettingsKeyPath(), L"Software\\Orbelle");
    SetSettingsKeyPath(nullptr);
    EXPECT_STREQ(SettingsKeyPath(), L"Software\\Orbelle");
    // Null does not reset the path, so the default is set explicitly for tests that run later in
    // the same process.
    SetSettingsKeyPath(kDefaultSettingsKeyPath);
}

}  // namespace
}  // namespace wsse
