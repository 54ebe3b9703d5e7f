#pragma once
#include <string>

#include "engine/install/elevated_run.h"
#include "engine/install/uninstall_outcome.h"
#include "engine/text/ui_language.h"

namespace wsse {

enum class InstallOperation { Install, Uninstall };

// The rights this process runs with, as they matter to an install.
enum class InstallRights {
    Standard,           // no administrator rights: the file part runs in an elevated copy
    ElevatedAsUser,     // elevated, as the user whose desktop this is
    ElevatedOtherUser,  // elevated as another user ("Run as administrator" with another
                        // account's password): the user's part would reach that account
};

// The arguments that run only the file part of the operation in an elevated copy:
// "/install /filesonly" or "/u /filesonly", the UI language ("/lang:de"), and " /silent"
// when silent.
std::wstring FilePartArguments(InstallOperation operation, bool silent, UiLanguage language);

// The exit code of an uninstall's file part, from what became of its files.
int FilePartExitCode(FileRemoval worstRemoval);

// The pieces of an install or uninstall, as the platform does them.
class IInstallWork {
public:
    virtual ~IInstallWork() = default;
    // Asks before an uninstall; true for Yes.
    virtual bool ConfirmUninstall() = 0;
    // The part that needs administrator rights, done in this process: an install ends
    // running copies, copies this file into the system folder and then removes the other
    // edition; an uninstall deletes the files, or schedules them for the next restart.
    // Returns 0, kDeletedAtRestartExitCode, or 1 after telling the user what failed.
    virtual int DoFilePart(InstallOperation operation) = 0;
    // Runs DoFilePart in an elevated copy of this program and waits for it; copyExitCode
    // is set only for ElevatedLaunch::Finished.
    virtual ElevatedLaunch RunElevatedFilePart(InstallOperation operation, unsigned long& copyExitCode) = 0;
    // After an install's file part: 0 when the system folder holds this very build,
    // otherwise the system's error code for what is there instead (or missing).
    virtual unsigned long CheckInstalledFile() = 0;
    // The current user's part: the screen-saver choice in the user's registry and the
    // system's screen-saver setting; an uninstall also deletes the settings key.
    // 0, or the system's error code of the write that failed.
    virtual unsigned long DoUserPart(InstallOperation operation) = 0;
    // After an uninstall whose file part failed: the screen-saver choice is removed only
    // when it names this product's file and that file is gone, so it names no missing file.
    virtual void ForgetMissingScreenSaver() = 0;
    // A closing message after success, and a message about a failure (with the number
    // its text names, if any).
    virtual void TellDone(UiTextKey message) = 0;
    virtual void TellFailure(UiTextKey message, unsigned long code) = 0;
    // The screen-saver page of the Display control panel.
    virtual void OpenScreenSaverSettings() = 0;
};

// Runs an install or uninstall and returns its exit code. Only the file part needs the
// rights: without them it runs in an elevated copy, and the user's part, the closing
// message and the control panel follow in this process, so they reach the user who
// started the program, not the administrator who elevated it. A process elevated as
// another user refuses before doing anything, since its user's part would reach the
// wrong account. The user's part follows only a file part that succeeded and, for an
// install, a system folder that holds this build; otherwise the exit code is the file
// part's (2 for a cancelled prompt) or 1. Silent skips the question and the closing
// message, never a failure.
int RunInstallOperation(InstallOperation operation, InstallRights rights, bool silent, IInstallWork& work);

}  // namespace wsse
