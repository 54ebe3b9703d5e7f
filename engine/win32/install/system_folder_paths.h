#pragma once
#include <windows.h>

#include "engine/run/command_line.h"
#include "engine/win32/config/engine_config.h"

namespace wsse {

// The files the installer deals with: this module, its installed copy in the system folder, and
// the other edition's file there (empty when the product has no other edition).
struct SystemFolderPaths {
    explicit SystemFolderPaths(const EngineConfig& config);
    bool HasOtherEdition() const { return otherEdition[0] != L'\0'; }
    // False when the system could not give a path whole: a cut or empty path
    // names another file (an empty system folder, the root of the drive), so
    // nothing may be done with it.
    bool Complete() const { return complete; }
    // Why the paths are not complete: the system's error code.
    unsigned long error = 0;

    wchar_t module[kPathCapacity] = {};
    wchar_t systemFolder[kPathCapacity] = {};
    wchar_t installed[kPathCapacity] = {};
    wchar_t otherEdition[kPathCapacity] = {};

private:
    bool complete = false;
};

}  // namespace wsse
