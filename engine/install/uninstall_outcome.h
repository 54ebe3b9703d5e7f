#pragma once
#include <initializer_list>

#include "engine/text/ui_text.h"

namespace wsse {

// What became of one file that the uninstall removes, from best to worst (so the
// greater of two is what became of both).
enum class FileRemoval {
    Deleted,           // gone now (or was not there)
    DeletedAtRestart,  // in use; its deletion is scheduled for the next restart
    Failed,            // in use, and the deletion could not be scheduled either
};

// How an uninstall ends: its closing message and exit code.
struct UninstallOutcome {
    UiTextKey message;
    int exitCode;
    bool shownWhenSilent;  // failures are told even with the silent switch
};

// The restart note only when a deletion was really scheduled; a file that could
// be neither deleted nor scheduled makes the uninstall fail.
UninstallOutcome JudgeUninstall(std::initializer_list<FileRemoval> files);

}  // namespace wsse
