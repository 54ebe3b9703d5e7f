// Starts a program with a command line exactly as given, waits for it and
// returns its exit code. Quotes typed at a Windows prompt reach a program
// unchanged, but wine escapes them when it builds a command line from Unix
// arguments, so the line comes in through the environment:
//   LAUNCH_COMMAND_LINE='"C:\path\Orbelle.scr" /s /screenshot:1:"C:\my shots"' wine launch_command_line.exe
#include <windows.h>

#include <cstdio>
#include <vector>

#include "engine/win32/system/handle.h"

int wmain() {
    DWORD length = GetEnvironmentVariableW(L"LAUNCH_COMMAND_LINE", nullptr, 0);
    if (length == 0) {
        std::fprintf(stderr, "LAUNCH_COMMAND_LINE is not set\n");
        return 2;
    }
    std::vector<wchar_t> commandLine(length);
    GetEnvironmentVariableW(L"LAUNCH_COMMAND_LINE", commandLine.data(), length);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        std::fprintf(stderr, "cannot start the program (error %lu)\n", GetLastError());
        return 2;
    }
    wsse::UniqueHandle process(info.hProcess);
    wsse::UniqueHandle thread(info.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    return static_cast<int>(code);
}
