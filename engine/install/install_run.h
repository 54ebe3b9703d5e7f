#pragma once
#include "engine/install/elevated_run.h"
#include "engine/install/uninstall_outcome.h"

namespace wsse {

enum class InstallOperation { Install, Uninstall };

// The exit code of a file part whose uninstall left a file to be deleted at the next
// restart (0 when everything went now, 1 when it failed and said so).
constexpr int kDeletedAtRestartExitCode = 3;

// The arguments that run only the file part of the operation in an elevated copy:
// "/install /filesonly" or "/u /filesonly", with " /silent" when silent.
const wchar_t* FilePartArguments(InstallOperation operation, bool silent);

// The exit code of an uninstall's file part, from what became of its files.
int FilePartExitCode(FileRemoval worstRemoval);

// The pieces of an install or uninstall, as the platform does them.
class IInstallWork {
public:
    virtual ~IInstallWork() = default;
    // Asks before an uninstall; true for Yes.
    virtual bool ConfirmUninstall() = 0;
    // The part that needs administrator rights, done in this process: an install ends
    // running copies, removes the other edition and copies this file into the system
    // folder; an uninstall deletes the files, or schedules them for the next restart.
    // Returns 0, kDeletedAtRestartExitCode, or 1 after telling the user what failed.
    virtual int DoFilePart(InstallOperation operation) = 0;
    // Runs DoFilePart in an elevated copy of this program and waits for it; copyExitCode
    // is set only for ElevatedLaunch::Finished.
    virtual ElevatedLaunch RunElevatedFilePart(InstallOperation operation, unsigned long& copyExitCode) = 0;
    // The current user's part: the screen-saver choice in the user's registry and the
    // system's screen-saver setting; an uninstall also deletes the settings key.
    virtual void DoUserPart(InstallOperation operation) = 0;
    // A closing message after success, and a message about a failure.
    virtual void TellDone(UiTextKey message) = 0;
    virtual void TellFailure(UiTextKey message) = 0;
    // The screen-saver page of the Display control panel.
    virtual void OpenScreenSaverSettings() = 0;
};

// Runs an install or uninstall and returns its exit code. Only the file part needs the
// rights: without them it runs in an elevated copy, and the user's part, the closing
// message and the control panel follow in this process, so they reach the user who
// started the program, not the administrator who elevated it. They follow only when
// the file part succeeded; otherwise its exit code is returned (2 for a cancelled
// prompt). Silent skips the question and the closing message, never a failure.
int RunInstallOperation(InstallOperation operation, bool elevated, bool silent, IInstallWork& work);

}  // namespace wsse
