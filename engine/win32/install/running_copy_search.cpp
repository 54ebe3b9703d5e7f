#include "engine/win32/install/running_copy_search.h"

#include <tlhelp32.h>

#include <algorithm>

#include "engine/run/command_line.h"

namespace wsse {

namespace {

// The process that started this one, as the snapshot records it; 0 when it is not listed.
DWORD ParentProcessId(HANDLE snapshot, DWORD self) {
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == self) return entry.th32ParentProcessID;
    return 0;
}

// The identity of the program file an open process runs.
std::optional<FileIdentity> IdentifyProgramOf(HANDLE process) {
    wchar_t image[kPathCapacity] = {};
    DWORD length = kPathCapacity;
    if (!QueryFullProcessImageNameW(process, 0, image, &length) || length == 0 ||
        length >= static_cast<DWORD>(kPathCapacity))
        return std::nullopt;
    return IdentifyFile(image);
}

}  // namespace

std::optional<FileIdentity> IdentifyOpenFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

std::optional<FileIdentity> IdentifyFile(const wchar_t* path) {
    // Reading attributes needs no sharing from a running program's image.
    UniqueFile file(CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    return IdentifyOpenFile(file.Get());
}

unsigned long ProcessCopy::RequestEnd() {
    return TerminateProcess(process_.Get(), kEndedByInstallExitCode) ? ERROR_SUCCESS : GetLastError();
}

bool ProcessCopy::WaitForEnd(uint32_t milliseconds) {
    return WaitForSingleObject(process_.Get(), milliseconds) == WAIT_OBJECT_0;
}

std::vector<ProcessCopy> FindRunningCopies(std::span<const FileIdentity> files) {
    std::vector<ProcessCopy> copies;
    UniqueSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return copies;
    const DWORD self = GetCurrentProcessId();
    const DWORD caller = ParentProcessId(snapshot.Get(), self);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == self || entry.th32ProcessID == caller || entry.th32ProcessID == 0) continue;
        // A process that cannot be opened has ended since the snapshot, or is not ours to
        // end; in the second case copying over the file it holds fails and says so.
        UniqueHandle process(
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
        if (!process) continue;
        const std::optional<FileIdentity> program = IdentifyProgramOf(process.Get());
        if (program && std::find(files.begin(), files.end(), *program) != files.end())
            copies.emplace_back(std::move(process));
    }
    return copies;
}

}  // namespace wsse
