#pragma once
#include <cstdint>
#include <functional>
#include <span>

namespace wsse {

// The exit code a running copy is ended with. Not 0, so that an elevated copy ended by
// another install can never read as a success to the process that waits for it.
constexpr unsigned long kEndedByInstallExitCode = 995;  // ERROR_OPERATION_ABORTED

// One process found running an installed file, as the platform holds it.
class IRunningCopy {
public:
    virtual ~IRunningCopy() = default;
    // Asks the process to end with kEndedByInstallExitCode; 0, or the system's error.
    virtual unsigned long RequestEnd() = 0;
    // Waits up to the time given for the process to have ended; true when it has.
    virtual bool WaitForEnd(uint32_t milliseconds) = 0;
};

// Ends every copy and waits for each within one deadline (on the clock `now` reads), so
// that copies which will not end cost the deadline once in all, not once each: a file
// still held when it passes would fail the copy anyway. Every copy is asked to end even
// after one failed. 0 when all have ended, else the first failure: the error of a
// refused request, or timeoutError for a copy still running at the deadline.
unsigned long EndRunningCopies(std::span<IRunningCopy* const> copies, uint64_t deadline,
                               const std::function<uint64_t()>& now, unsigned long timeoutError);

}  // namespace wsse
