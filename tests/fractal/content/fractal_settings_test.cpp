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
    bool ReadDword(const wchar_t* name, uint32_t& value) override {
        auto found = values.find(name);
        if (found == values.end() || unreadable.count(name)) return false;
        value = found->second;
        return true;
    }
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
        std::optional<int32_t> zoomSpeed, colorStyleMode;   // nothing: no value stored
        bool unreadable;
        int32_t expectedSpeed, expectedMode;
    };
    const Case cases[] = {
        {"nothing stored", {}, {}, false, 8, 0},
        {"lowest and highest", 1, 5, false, 1, 5},
        {"highest speed, auto", 10, 0, false, 10, 0},
        {"speed 0", 0, 2, false, 8, 2},
        {"speed 11", 11, 2, false, 8, 2},
        {"speed -3 (stored as 0xFFFFFFFD)", -3, 2, false, 8, 2},
        {"mode 6", 4, 6, false, 4, 0},
        {"mode -1", 4, -1, false, 4, 0},
        {"values too long to read", 4, 3, true, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InMemoryStore store;
        if (c.zoomSpeed) store.values[L"ZoomSpeed"] = static_cast<uint32_t>(*c.zoomSpeed);
        if (c.colorStyleMode) store.values[L"ColorStyleMode"] = static_cast<uint32_t>(*c.colorStyleMode);
        if (c.unreadable) store.unreadable = {L"ZoomSpeed", L"ColorStyleMode"};
        FractalSettings settings = LoadFractalSettings(store);
        EXPECT_EQ(settings.zoomSpeed, c.expectedSpeed);
        EXPECT_EQ(settings.colorStyleMode, c.expectedMode);
    }
}

TEST(FractalSettingsTest, SaveWritesSpeedThenModeAndLoadReadsThemBack) {
    InMemoryStore store;
    SaveFractalSettings(store, {3, 5});
    using Write = std::pair<std::wstring, uint32_t>;
    EXPECT_EQ(store.writes, (std::vector<Write>{{L"ZoomSpeed", 3u}, {L"ColorStyleMode", 5u}}));
    FractalSettings loaded = LoadFractalSettings(store);
    EXPECT_EQ(loaded.zoomSpeed, 3);
    EXPECT_EQ(loaded.colorStyleMode, 5);
}

TEST(FractalSettingsTest, SignatureChangesWithEitherSetting) {
    EXPECT_EQ(SettingsSignature({}), 800);
    EXPECT_EQ(SettingsSignature({10, 5}), 1005);
    EXPECT_EQ(SettingsSignature({1, 0}), 100);
    EXPECT_NE(SettingsSignature({8, 1}), SettingsSignature({8, 2}));
}

}  // namespace
}  // namespace fractal
