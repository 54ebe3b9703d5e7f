#pragma once
#include <cstdint>

namespace wsse {

// The user's settings key: one flat set of 32-bit values. The real store is the
// registry (engine/win32/system/registry_store.h); tests use an in-memory one.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // Reads a value of at most 4 bytes, zero-extended; false when the key or the
    // value cannot be read or the data is longer than 4 bytes.
    virtual bool ReadDword(const wchar_t* name, uint32_t& value) = 0;
    // Writes a REG_DWORD; failures are silent.
    virtual void WriteDword(const wchar_t* name, uint32_t value) = 0;
};

}  // namespace wsse
