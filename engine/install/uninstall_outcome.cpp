/*
 * The worst fate decides the ending: one Failed outweighs all the rest, and an empty list counts
 * as done, with exit code 0.
 */
#include "engine/install/uninstall_outcome.h"

#include <algorithm>

namespace wsse {

UninstallOutcome JudgeUninstall(std::initializer_list<FileRemoval> files) {
    auto any = [&](FileRemoval removal) { return std::find(files.begin(), files.end(), removal) != files.end(); };
    if (any(FileRemoval::Failed)) return {UninstallFailed, 1, true};
    if (any(FileRemoval::DeletedAtRestart)) return {UninstalledAfterReboot, 0, false};
    return {UninstallDone, 0, false};
}

}  // namespace wsse
