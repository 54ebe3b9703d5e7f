#pragma once
#include <optional>

#include "engine/text/ui_text.h"

namespace wsse {

// The exit code of a run whose elevation prompt was cancelled: nothing was done.
constexpr int kElevationCancelledExitCode = 2;

// The exit code of a file part whose uninstall left a file to be deleted at the next
// restart (0 when everything went now, 1 when it failed and said so).
constexpr int kDeletedAtRestartExitCode = 3;

// How the attempt to run the work elevated went.
enum class ElevatedLaunch {
    Finished,   // an elevated copy ran to its end with an exit code
    Cancelled,  // the user refused the elevation prompt
    Failed,     // the copy could not be started, or its end could not be awaited
};

// What the caller returns and which message it shows first (none when empty), with the
// number that message names.
struct ElevatedRunResult {
    int exitCode;
    std::optional<UiTextKey> message;
    unsigned long messageCode = 0;
};

// The elevated copy's own results (0, 1 after telling its failure, kDeletedAtRestartExitCode)
// reach the caller unchanged. Any other code means the copy did not end by itself: it
// crashed, or something ended it; that is a failure nobody has told yet, so its message
// names the code. A refused prompt and a failed start are failures of their own.
ElevatedRunResult JudgeElevatedRun(ElevatedLaunch launch, unsigned long copyExitCode);

}  // namespace wsse
