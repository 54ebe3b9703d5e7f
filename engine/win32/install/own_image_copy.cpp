#include "engine/win32/install/own_image_copy.h"

#include <psapi.h>

#include <vector>

#include "engine/install/own_image.h"
#include "engine/run/command_line.h"

namespace wsse {

namespace {

// The names of an open file: its native name (under the volume's device) and its DOS name.
bool NamesOfOpenFile(HANDLE file, wchar_t (&native)[kPathCapacity * 2], wchar_t (&dos)[kPathCapacity * 2]) {
    const DWORD capacity = kPathCapacity * 2;
    const DWORD nativeLength = GetFinalPathNameByHandleW(file, native, capacity, FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
    const DWORD dosLength = GetFinalPathNameByHandleW(file, dos, capacity, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    return nativeLength > 0 && nativeLength < capacity && dosLength > 0 && dosLength < capacity;
}

unsigned long CopyContents(HANDLE source, HANDLE target) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(source, start, nullptr, FILE_BEGIN)) return GetLastError();
    std::vector<BYTE> buffer(1 << 16);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) return GetLastError();
        if (read == 0) return ERROR_SUCCESS;
        DWORD written = 0;
        if (!WriteFile(target, buffer.data(), read, &written, nullptr)) return GetLastError();
        if (written != read) return ERROR_WRITE_FAULT;
    }
}

}  // namespace

UniqueFile OpenOwnImage(const wchar_t* modulePath, unsigned long& error) {
    UniqueFile file(CreateFileW(modulePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = GetLastError();
        return file;
    }
    // The image's current name, as the system tracks it through renames, against the
    // open file's. Since the open file can no longer move, a name they share now is one
    // they shared from the moment it was opened, and one name names one file: the same
    // name means the same file.
    wchar_t imageName[kPathCapacity * 2] = {};
    const DWORD imageLength =
        K32GetMappedFileNameW(GetCurrentProcess(), GetModuleHandleW(nullptr), imageName, kPathCapacity * 2);
    wchar_t nativeName[kPathCapacity * 2] = {};
    wchar_t dosName[kPathCapacity * 2] = {};
    if (imageLength == 0 || imageLength >= kPathCapacity * 2 || !NamesOfOpenFile(file.Get(), nativeName, dosName) ||
        !ImageNameMatchesFile(imageName, nativeName, dosName)) {
        error = ERROR_FILE_INVALID;
        file.Reset();
    }
    return file;
}

unsigned long InstallFromOpenFile(HANDLE source, const wchar_t* folder, const wchar_t* target) {
    wchar_t temporary[kPathCapacity] = {};
    if (!GetTempFileNameW(folder, L"orb", 0, temporary)) return GetLastError();
    unsigned long error = ERROR_SUCCESS;
    {
        UniqueFile copy(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
        error = copy ? CopyContents(source, copy.Get()) : GetLastError();
        if (!error && !FlushFileBuffers(copy.Get())) error = GetLastError();
    }
    if (!error && !MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error) DeleteFileW(temporary);
    return error;
}

}  // namespace wsse
