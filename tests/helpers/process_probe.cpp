// Prints the resource use of a running Windows process, found by its file name:
//   process_probe Orbelle.scr
//   -> gdi=<GDI objects> user=<USER objects> handles=<kernel handles> private=<private bytes>
// Exit code 1 when no such process runs.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>

#include "engine/win32/system/handle.h"

namespace {

DWORD FindProcess(const wchar_t* exeName) {
    wsse::UniqueSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry))
        if (_wcsicmp(entry.szExeFile, exeName) == 0) return entry.th32ProcessID;
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: process_probe <exe name>\n");
        return 2;
    }
    DWORD id = FindProcess(argv[1]);
    if (!id) return 1;
    wsse::UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
    if (!process) return 1;
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.Get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    DWORD handles = 0;
    GetProcessHandleCount(process.Get(), &handles);
    std::printf("gdi=%lu user=%lu handles=%lu private=%llu\n", GetGuiResources(process.Get(), GR_GDIOBJECTS),
                GetGuiResources(process.Get(), GR_USEROBJECTS), handles,
                static_cast<unsigned long long>(memory.PrivateUsage));
    return 0;
}
