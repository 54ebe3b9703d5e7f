#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/settings/settings_store.h"

namespace wsse::testing_support {

// A settings key in memory that keeps raw value bytes, so tests can store data of any length the
// way the registry does, and that records the names it was asked for.
class MemorySettingsStore : public ISettingsStore {
public:
    bool ReadDword(const wchar_t* name, uint32_t& value) override {
        reads.push_back(name);
        auto found = values.find(name);
        if (found == values.end() || found->second.size() > 4) return false;
        value = 0;
        for (size_t i = 0; i < found->second.size(); ++i) value |= uint32_t{found->second[i]} << (8 * i);
        return true;
    }

    void WriteDword(const wchar_t* name, uint32_t value) override {
        values[name] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    }

    void SetBytes(const wchar_t* name, std::vector<uint8_t> bytes) { values[name] = std::move(bytes); }

    std::map<std::wstring, std::vector<uint8_t>> values;
    std::vector<std::wstring> reads;
};

}  // namespace wsse::testing_support
