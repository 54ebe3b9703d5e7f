#pragma once
#include <windows.h>

#include "engine/win32/system/handle.h"

namespace wsse {

// This program's own file (modulePath, as GetModuleFileNameW gave it), opened without
// delete or write sharing, so that from here on nobody can rename, replace or change it,
// and checked to be the very file this process runs. Between the start of an elevated
// copy and its copying, another process of the user could rename the running file and
// put another in its place; what is installed must be the file the administrator agreed
// to run. An invalid handle, with error set, when it is not.
UniqueFile OpenOwnImage(const wchar_t* modulePath, unsigned long& error);

// Copies the open file into folder under a temporary name, then moves it over target,
// so that target is never half written. 0, or the system's error (the temporary file
// is gone then).
unsigned long InstallFromOpenFile(HANDLE source, const wchar_t* folder, const wchar_t* target);

}  // namespace wsse
