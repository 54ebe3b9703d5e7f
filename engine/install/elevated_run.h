#pragma once
#include <optional>

#include "engine/text/ui_text.h"

namespace wsse {

// The exit code of a run whose elevation prompt was cancelled: nothing was done.
constexpr int kElevationCancelledExitCode = 2;

// How the attempt to run the work elevated went.
enum class ElevatedLaunch {
    Finished,   // an elevated copy ran to its end with an exit code
    Cancelled,  // the user refused the elevation prompt
    Failed,     // the copy could not be started, or its end could not be awaited
};

// What the caller returns and which message it shows first (none when empty).
struct ElevatedRunResult {
    int exitCode;
    std::optional<UiTextKey> message;
};

// The elevated copy's exit code reaches the caller unchanged; a refused prompt and a
// failed start are failures of their own, each with its message.
ElevatedRunResult JudgeElevatedRun(ElevatedLaunch launch, unsigned long copyExitCode);

}  // namespace wsse
