#include "engine/win32/install/system_folder_paths.h"

#include "engine/text/text_format.h"

namespace wsse {

namespace {

// Both calls answer the length they wrote, the capacity (or more) when the path
// was cut, and 0 on failure.
bool WholePath(DWORD length) { return length > 0 && length < static_cast<DWORD>(kPathCapacity); }

}  // namespace

SystemFolderPaths::SystemFolderPaths(const EngineConfig& config) {
    SetLastError(ERROR_SUCCESS);
    const bool moduleWhole = WholePath(GetModuleFileNameW(nullptr, module, kPathCapacity));
    const bool folderWhole = moduleWhole && WholePath(GetSystemDirectoryW(systemFolder, kPathCapacity));
    bool formatted = FormatInto(installed, kPathCapacity, L"%s\\%s", {systemFolder, config.scrFileName}) >= 0;
    if (config.otherScrFileName)
        formatted &= FormatInto(otherEdition, kPathCapacity, L"%s\\%s", {systemFolder, config.otherScrFileName}) >= 0;
    complete = moduleWhole && folderWhole && formatted;
    if (!complete) error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
}

}  // namespace wsse
