#pragma once
#include <windows.h>

#include "engine/install/file_version.h"

namespace wsse {

// The major, minor and build numbers of a file's fixed version record. False, with version left
// unchanged, when the file has no readable version information.
bool ReadFileVersion(const wchar_t* path, FileVersion& version);

// The same for the running program's own file.
bool ReadModuleFileVersion(FileVersion& version);

}  // namespace wsse
