/*
 * Checks how the settings are loaded, saved and condensed into a signature, with a store in memory
 * in place of the real one. Loading replaces each bad value by its own default and leaves the
 * others alone; saving is checked both by the order of the writes and by loading them back. The
 * signature must differ for every valid combination of settings.
 */
#include "fractal/content/fractal_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fractal {
namespace {

// The settings key in memory: values that fail to read (too long, say) are
// listed apart, and writes are kept in order.
class InMemoryStore : public wsse::ISettingsStore {
public:
    // Fails for a missing or unreadable name and then leaves value as the caller set it.
    bool ReadDword(const wchar_t* name, uint32_t& value) override {
        auto found = values.find(name);
        if (found == values.end() || unreadable.count(name)) return false;
        value = found->second;
        return true;
    }
    // Updates the map, so that a later read sees the value, and also logs the write. A name
    // written twice would have one entry in values but two in writes.
    void WriteDword(const wchar_t* name, uint32_t value) override {
        values[name] = value;
        writes.emplace_back(name, value);
    }

    std::map<std::wstring, uint32_t> values;
    std::set<std::wstring> unreadable;
    std::vector<std::pair<std::wstring, uint32_t>> writes;
};

TEST(FractalSettingsTest, LoadReplacesMissingUnreadableAndOutOfRangeValues) {
    struct Case {
        const char* what;
        std::optional<int32_t> zoomSpeed, colorStyleMode, deepDives;   // nothing: no value stored
        bool unreadable;
        int32_t expectedSpeed, expectedMode;
        bool expectedDeep;
    };
    // Speed is accepted from 1 to 10 and mode from 0 to 5; dives are on only for exactly 1. Stored
    // speed 11 with mode 2 loads as 8 and 2: the bad speed falls back to its default and the good
    // mode stays.
    const Case cases[] = {
        {"nothing stored", {}, {}, {}, false, 8, 0, false},
        {"lowest and highest, dives on", 1, 5, 1, false, 1, 5, true},
        {"highest speed, auto, dives off", 10, 0, 0, false, 10, 0, false},
        {"speed 0", 0, 2, {}, false, 8, 2, false},
        {"speed 11", 11, 2, {}, false, 8, 2, false},
        {"speed -3 (stored as 0xFFFFFFFD)", -3, 2, {}, false, 8, 2, false},
        {"mode 6", 4, 6, {}, false, 4, 0, false},
        {"mode -1", 4, -1, {}, false, 4, 0, false},
        {"dives 2", 4, 3, 2, false, 4, 3, false},
        {"dives -1 (stored as 0xFFFFFFFF)", 4, 3, -1, false, 4, 3, false},
        {"dives 0x10001 (1 in its low half)", 4, 3, 0x10001, false, 4, 3, false},
        {"values too long to read", 4, 3, 1, true, 8, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InMemoryStore store;
        // The store holds unsigned values, so a negative one wraps: -3 becomes 0xFFFFFFFD, and
        // loading must not take it for a large valid speed.
        if (c.zoomSpeed) store.values[L"ZoomSpeed"] = static_cast<uint32_t>(*c.zoomSpeed);
        if (c.colorStyleMode) store.values[L"ColorStyleMode"] = static_cast<uint32_t>(*c.colorStyleMode);
        if (c.deepDives) store.values[L"DeepDives"] = static_cast<uint32_t>(*c.deepDives);
        // The values stay stored and are valid, so only the failed read can explain the defaults
        // expected here.
        if (c.unreadable) store.unreadable = {L"ZoomSpeed", L"ColorStyleMode", L"DeepDives"};
        FractalSettings settings = LoadFractalSettings(store);
        EXPECT_EQ(settings.zoomSpeed, c.expectedSpeed);
        EXPECT_EQ(settings.colorStyleMode, c.expectedMode);
        EXPECT_EQ(settings.deepDives, c.expectedDeep);
    }
}

TEST(FractalSettingsTest, SaveWritesSpeedModeThenDivesAndLoadReadsThemBack) {
    using Write = std::pair<std::wstring, uint32_t>;
    for (bool deepDives : {true, false}) {
        SCOPED_TRACE(deepDives);
        InMemoryStore store;
        SaveFractalSettings(store, {3, 5, deepDives});
        // Compares the log, not the map, so order and duplicates count. Dives off is written as an
        // explicit 0, which replaces a 1 saved earlier.
        EXPECT_EQ(store.writes, (std::vector<Write>{{L"ZoomSpeed", 3u}, {L"ColorStyleMode", 5u},
                                                    {L"DeepDives", deepDives ? 1u : 0u}}));
        FractalSettings loaded = LoadFractalSettings(store);
        EXPECT_EQ(loaded.zoomSpeed, 3);
        EXPECT_EQ(loaded.colorStyleMode, 5);
        EXPECT_EQ(loaded.deepDives, deepDives);
    }
}

TEST(FractalSettingsTest, SignatureChangesWithEverySetting) {
    // With dives off the signature is speed * 100 + mode: the defaults 8 and 0 give 800, and 10
    // and 5 give 1005.
    EXPECT_EQ(SettingsSignature({}), 800);
    EXPECT_EQ(SettingsSignature({10, 5}), 1005);
    EXPECT_EQ(SettingsSignature({1, 0}), 100);
    EXPECT_NE(SettingsSignature({8, 1}), SettingsSignature({8, 2}));
    // Dives on never meet a signature of dives off, at any speed and mode.
    std::set<int32_t> seen;
    for (bool deepDives : {false, true})
        for (int32_t speed = kMinZoomSpeed; speed <= kMaxZoomSpeed; ++speed)
            for (int32_t mode = 0; mode <= 5; ++mode) seen.insert(SettingsSignature({speed, mode, deepDives}));
    // A set drops duplicates, so all 120 combinations must have given different numbers for the
    // size to match.
    EXPECT_EQ(seen.size(), 2u * 10 * 6);
}

}  // namespace
}  // namespace fractal
