#include "engine/install/install_run.h"

namespace wsse {

const wchar_t* FilePartArguments(InstallOperation operation, bool silent) {
    if (operation == InstallOperation::Install) return silent ? L"/install /filesonly /silent" : L"/install /filesonly";
    return silent ? L"/u /filesonly /silent" : L"/u /filesonly";
}

int FilePartExitCode(FileRemoval worstRemoval) {
    switch (worstRemoval) {
        case FileRemoval::Deleted: return 0;
        case FileRemoval::DeletedAtRestart: return kDeletedAtRestartExitCode;
        case FileRemoval::Failed: break;
    }
    return 1;
}

int RunInstallOperation(InstallOperation operation, bool elevated, bool silent, IInstallWork& work) {
    const bool uninstall = operation == InstallOperation::Uninstall;
    // Asked before the elevation prompt, so No needs no rights.
    if (uninstall && !silent && !work.ConfirmUninstall()) return 0;

    int filePart = 0;
    if (elevated) {
        filePart = work.DoFilePart(operation);
    } else {
        unsigned long copyExitCode = 0;
        const ElevatedLaunch launch = work.RunElevatedFilePart(operation, copyExitCode);
        const ElevatedRunResult result = JudgeElevatedRun(launch, copyExitCode);
        if (result.message) work.TellFailure(*result.message);
        filePart = result.exitCode;
    }
    if (filePart != 0 && filePart != kDeletedAtRestartExitCode) return filePart;

    work.DoUserPart(operation);
    if (silent) return 0;
    if (!uninstall) {
        work.TellDone(InstallDone);
        work.OpenScreenSaverSettings();
        return 0;
    }
    const bool atRestart = filePart == kDeletedAtRestartExitCode;
    work.TellDone(JudgeUninstall({atRestart ? FileRemoval::DeletedAtRestart : FileRemoval::Deleted}).message);
    return 0;
}

}  // namespace wsse
