/*
 * Reads and writes 32-bit settings under the current user's key, with a UniqueKey closing the
 * opened key on each way out.
 */
#include "engine/win32/system/registry_store.h"

#include <windows.h>

#include "engine/settings/engine_settings.h"
#include "engine/win32/system/handle.h"

namespace wsse {

bool RegistryStore::ReadDword(const wchar_t* name, uint32_t& value) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKeyPath(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return false;
    UniqueKey key(raw);
    // Data of any type counts by its bytes; anything longer than 4 bytes does not fit and fails.
    DWORD word = 0;
    // Holds the buffer's capacity going in and the stored length coming out. Shorter data leaves
    // the remaining bytes of the zeroed word at 0.
    DWORD size = sizeof word;
    if (RegQueryValueExW(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&word), &size) != ERROR_SUCCESS)
        return false;
    value = word;
    return true;
}

void RegistryStore::WriteDword(const wchar_t* name, uint32_t value) {
    HKEY raw = nullptr;
    // Creates the key if it is missing, so a first write works; ReadDword only opens it.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKeyPath(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &raw, nullptr) != ERROR_SUCCESS)
        return;
    UniqueKey key(raw);
    DWORD word = value;
    RegSetValueExW(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
}

}  // namespace wsse
