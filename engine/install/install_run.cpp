#include "engine/install/install_run.h"

namespace wsse {

std::wstring FilePartArguments(InstallOperation operation, bool silent, UiLanguage language) {
    std::wstring arguments = operation == InstallOperation::Install ? L"/install" : L"/u";
    arguments += L" /filesonly /lang:";
    arguments += UiLanguageCode(language);
    if (silent) arguments += L" /silent";
    return arguments;
}

int FilePartExitCode(FileRemoval worstRemoval) {
    switch (worstRemoval) {
        case FileRemoval::Deleted: return 0;
        case FileRemoval::DeletedAtRestart: return kDeletedAtRestartExitCode;
        case FileRemoval::Failed: break;
    }
    return 1;
}

namespace {

// The file part, here or in an elevated copy; its exit code.
int RunFilePart(InstallOperation operation, InstallRights rights, IInstallWork& work) {
    if (rights != InstallRights::Standard) return work.DoFilePart(operation);
    unsigned long copyExitCode = 0;
    const ElevatedLaunch launch = work.RunElevatedFilePart(operation, copyExitCode);
    const ElevatedRunResult result = JudgeElevatedRun(launch, copyExitCode);
    if (result.message) work.TellFailure(*result.message, result.messageCode);
    return result.exitCode;
}

}  // namespace

int RunInstallOperation(InstallOperation operation, InstallRights rights, bool silent, IInstallWork& work) {
    const bool uninstall = operation == InstallOperation::Uninstall;
    if (rights == InstallRights::ElevatedOtherUser) {
        work.TellFailure(StartedAsOtherUser, 0);
        return 1;
    }
    // Asked before the elevation prompt, so No needs no rights.
    if (uninstall && !silent && !work.ConfirmUninstall()) return 0;

    const int filePart = RunFilePart(operation, rights, work);
    if (filePart != 0 && filePart != kDeletedAtRestartExitCode) {
        // A refused prompt changed nothing; any other failure may have taken the file.
        if (uninstall && filePart != kElevationCancelledExitCode) work.ForgetMissingScreenSaver();
        return filePart;
    }
    // The file part ran in another process, from a file another process may have
    // touched: the choice is made only for the build that is really there.
    if (!uninstall) {
        if (const unsigned long error = work.CheckInstalledFile()) {
            work.TellFailure(InstallFailed, error);
            return 1;
        }
    }
    if (const unsigned long error = work.DoUserPart(operation)) {
        work.TellFailure(ScreenSaverSettingFailed, error);
        return 1;
    }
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
