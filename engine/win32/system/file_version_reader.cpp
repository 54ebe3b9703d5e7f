/*
 * Reads a file's fixed version record through version.dll, whose functions are looked up on first
 * use. ReadModuleFileVersion finds the running program's path and passes it to ReadFileVersion,
 * which asks for the block's size, fetches the block and queries its root. The caller's version is
 * assigned only after the last check has passed.
 */
#include "engine/win32/system/file_version_reader.h"

#include <vector>

#include "engine/run/command_line.h"
#include "engine/win32/system/system_library.h"

namespace wsse {

namespace {

struct VersionFunctions {
    decltype(&::GetFileVersionInfoSizeW) getSize;
    decltype(&::GetFileVersionInfoW) get;
    decltype(&::VerQueryValueW) query;
};

const VersionFunctions* VersionLibrary() {
    return LoadSystemFunctions<VersionFunctions>(L"version.dll", [](SystemModule& m, VersionFunctions& f) {
        m.Find(f.getSize, "GetFileVersionInfoSizeW").Find(f.get, "GetFileVersionInfoW").Find(f.query, "VerQueryValueW");
    });
}

}  // namespace

bool ReadFileVersion(const wchar_t* path, FileVersion& version) {
    const VersionFunctions* library = VersionLibrary();
    if (!library) return false;
    DWORD ignored = 0;
    DWORD size = library->getSize(path, &ignored);
    if (size == 0) return false;
    std::vector<BYTE> data(size);
    // The query points this into data, so it is valid only while that vector lives.
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!library->get(path, 0, size, data.data()) ||
        !library->query(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != VS_FFI_SIGNATURE)
        return false;
    // 0x00020005 and 0x00070001 give 2, 5 and 7; the low word of the second, here 1, is dropped.
    version = FileVersion{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS)};
    return true;
}

bool ReadModuleFileVersion(FileVersion& version) {
    wchar_t path[kPathCapacity] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, kPathCapacity);
    if (length == 0 || length >= static_cast<DWORD>(kPathCapacity)) return false;  // a cut path names another file
    return ReadFileVersion(path, version);
}

}  // namespace wsse
