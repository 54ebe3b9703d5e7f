#pragma once
#include "engine/settings/settings_store.h"

namespace wsse {

// The settings key under HKEY_CURRENT_USER named by SettingsKeyPath(). Every
// read and write opens and closes the key on its own; failures are silent.
class RegistryStore final : public ISettingsStore {
public:
    bool ReadDword(const wchar_t* name, uint32_t& value) override;
    void WriteDword(const wchar_t* name, uint32_t value) override;
};

}  // namespace wsse
