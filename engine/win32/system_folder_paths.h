#pragma once
#include <windows.h>

#include "engine/command_line.h"
#include "engine/win32/engine_config.h"

namespace wsse {

// The files the installer deals with: this module, its installed copy in the system folder, and
// the other edition's file there (empty when the product has no other edition).
struct SystemFolderPaths {
    explicit SystemFolderPaths(const EngineConfig& config);
    bool HasOtherEdition() const { return otherEdition[0] != L'\0'; }

    wchar_t module[kPathCapacity] = {};
    wchar_t systemFolder[kPathCapacity] = {};
    wchar_t installed[kPathCapacity] = {};
    wchar_t otherEdition[kPathCapacity] = {};
};

}  // namespace wsse
