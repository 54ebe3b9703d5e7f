#pragma once
#include <windows.h>

#include <optional>
#include <span>
#include <vector>

#include "engine/install/running_copies.h"
#include "engine/win32/system/handle.h"

namespace wsse {

// Which file a path names: its volume and its index on that volume. Every name of one
// file (its long name, its 8.3 name, a link to it) gives the same identity.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a path names; nothing when it does not exist or cannot be read.
std::optional<FileIdentity> IdentifyFile(const wchar_t* path);
// The identity of an open file.
std::optional<FileIdentity> IdentifyOpenFile(HANDLE file);

// A process found running one of the installed files. It is opened once, and its
// identity check, the request to end and the wait all go through that one handle: a
// process id that was reused since the snapshot can never make another program the one
// that is ended.
class ProcessCopy final : public IRunningCopy {
public:
    explicit ProcessCopy(UniqueHandle process) : process_(std::move(process)) {}
    unsigned long RequestEnd() override;
    bool WaitForEnd(uint32_t milliseconds) override;

private:
    UniqueHandle process_;
};

// Every process, other than this one and the one that started it (which waits for this
// one's exit code), whose program file is one of the files: the same file by identity,
// whatever name it was started by. A program of the same name elsewhere is never one of
// them.
std::vector<ProcessCopy> FindRunningCopies(std::span<const FileIdentity> files);

}  // namespace wsse
