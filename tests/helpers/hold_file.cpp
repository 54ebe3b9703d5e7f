// Keeps a file open without sharing it, as a running screen saver holds its module:
//   hold_file <path>    (runs until it is ended)
// Exit code 1 when the file cannot be opened.
#include <windows.h>

#include <cstdio>

#include "engine/win32/system/handle.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    wsse::UniqueFile held(CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!held) return 1;
    std::printf("holding\n");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
