/*
 * Builds the installer's paths, fetching the system folder first because the joined paths start
 * with it.
 */
#include "engine/win32/system_folder_paths.h"

#include "engine/text_format.h"

namespace wsse {

SystemFolderPaths::SystemFolderPaths(const EngineConfig& config) {
    GetModuleFileNameW(nullptr, module, kPathCapacity);
    GetSystemDirectoryW(systemFolder, kPathCapacity);
    FormatInto(installed, kPathCapacity, L"%s\\%s", {systemFolder, config.scrFileName});
    // Without a second name the buffer stays zeroed, which HasOtherEdition reads as none.
    if (config.otherScrFileName)
        FormatInto(otherEdition, kPathCapacity, L"%s\\%s", {systemFolder, config.otherScrFileName});
}

}  // namespace wsse
