/*
 * Reads the first three parts of a file's version from its version resource, for a given path or
 * for the running executable.
 */
#include "engine/win32/file_version_reader.h"

#include <vector>

#include "engine/command_line.h"

namespace wsse {

bool ReadFileVersion(const wchar_t* path, FileVersion& version) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0) return false;
    std::vector<BYTE> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(path, 0, size, data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
        return false;
    version = FileVersion{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS)};
    return true;
}

bool ReadModuleFileVersion(FileVersion& version) {
    wchar_t path[kPathCapacity] = {};
    if (!GetModuleFileNameW(nullptr, path, kPathCapacity)) return false;
    return ReadFileVersion(path, version);
}

}  // namespace wsse
