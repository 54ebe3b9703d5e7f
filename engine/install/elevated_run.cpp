/*
 * Maps how an elevated launch ended to the caller's exit code and an optional message; the copy's
 * code counts only after Finished.
 */
#include "engine/install/elevated_run.h"

namespace wsse {

ElevatedRunResult JudgeElevatedRun(ElevatedLaunch launch, unsigned long copyExitCode) {
    switch (launch) {
        case ElevatedLaunch::Finished:
            if (copyExitCode == 0 || copyExitCode == 1 || copyExitCode == kDeletedAtRestartExitCode)
                return {static_cast<int>(copyExitCode), std::nullopt};
            // A copy that ended with 5 gives exit code 1, and the message carries the 5.
            return {1, ElevatedPartFailed, copyExitCode};
        case ElevatedLaunch::Cancelled: return {kElevationCancelledExitCode, ElevationCancelled};
        case ElevatedLaunch::Failed: break;
    }
    return {1, AdminRequired};
}

}  // namespace wsse
