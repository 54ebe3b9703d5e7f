#include "engine/install/install_run.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/run/command_line.h"

namespace wsse {
namespace {

using Op = InstallOperation;
using L = ElevatedLaunch;

const char* MessageName(UiTextKey key) {
    switch (key) {
        case InstallDone: return "InstallDone";
        case UninstallDone: return "UninstallDone";
        case UninstalledAfterReboot: return "UninstalledAfterReboot";
        case ElevationCancelled: return "ElevationCancelled";
        case AdminRequired: return "AdminRequired";
        default: return "another message";
    }
}

// Records, in order, what runs in this process and what is handed to the elevated copy.
class RecordingWork : public IInstallWork {
public:
    RecordingWork(Op operation, bool answer, int filePart, L launch)
        : operation_(operation), answer_(answer), filePart_(filePart), launch_(launch) {}
    std::string log;

    bool ConfirmUninstall() override { return Note("confirm"), answer_; }
    int DoFilePart(Op operation) override { return Check(operation), Note("files here"), filePart_; }
    ElevatedLaunch RunElevatedFilePart(Op operation, unsigned long& copyExitCode) override {
        Check(operation);
        Note("files elevated");
        if (launch_ == L::Finished) copyExitCode = static_cast<unsigned long>(filePart_);
        return launch_;
    }
    void DoUserPart(Op operation) override { Check(operation), Note("user here"); }
    void TellDone(UiTextKey message) override { Note(MessageName(message)); }
    void TellFailure(UiTextKey message) override { Note(MessageName(message)); }
    void OpenScreenSaverSettings() override { Note("control panel"); }

private:
    void Note(const char* what) { log += log.empty() ? what : std::string(", ") + what; }
    void Check(Op operation) const { EXPECT_EQ(operation, operation_); }
    Op operation_;
    bool answer_;
    int filePart_;  // the file part's exit code, here or in the elevated copy
    L launch_;
};

// Without rights only the file part runs elevated; the user's part, the messages and the
// control panel stay in this process and follow only a file part that succeeded. With
// rights everything runs here. The exit code is the file part's when it did not succeed.
TEST(InstallRunTest, OnlyTheFilePartRunsElevatedAndTheUserPartFollowsItsSuccess) {
    const int atRestart = FilePartExitCode(FileRemoval::DeletedAtRestart);
    struct Case {
        const char* name;
        Op operation;
        bool elevated, silent, answer;
        L launch;
        int filePart;
        const char* log;
        int exitCode;
    };
    const Case cases[] = {
        {"install elevated by a prompt", Op::Install, false, false, true, L::Finished, 0,
         "files elevated, user here, InstallDone, control panel", 0},
        {"silent install elevated by a prompt", Op::Install, false, true, true, L::Finished, 0,
         "files elevated, user here", 0},
        {"elevated copy failed to copy", Op::Install, false, false, true, L::Finished, 1, "files elevated", 1},
        {"install prompt cancelled", Op::Install, false, true, true, L::Cancelled, 0,
         "files elevated, ElevationCancelled", kElevationCancelledExitCode},
        {"elevated copy not started", Op::Install, false, false, true, L::Failed, 0,
         "files elevated, AdminRequired", 1},
        {"install already elevated", Op::Install, true, false, true, L::Failed, 0,
         "files here, user here, InstallDone, control panel", 0},
        {"copy failed, already elevated", Op::Install, true, false, true, L::Failed, 1, "files here", 1},

        {"uninstall answered No", Op::Uninstall, false, false, false, L::Finished, 0, "confirm", 0},
        {"uninstall elevated by a prompt", Op::Uninstall, false, false, true, L::Finished, 0,
         "confirm, files elevated, user here, UninstallDone", 0},
        {"elevated copy left a file for the restart", Op::Uninstall, false, false, true, L::Finished, atRestart,
         "confirm, files elevated, user here, UninstalledAfterReboot", 0},
        {"silent, a file left for the restart", Op::Uninstall, false, true, true, L::Finished, atRestart,
         "files elevated, user here", 0},
        {"uninstall prompt cancelled", Op::Uninstall, false, false, true, L::Cancelled, 0,
         "confirm, files elevated, ElevationCancelled", kElevationCancelledExitCode},
        {"elevated copy failed to delete", Op::Uninstall, false, false, true, L::Finished, 1,
         "confirm, files elevated", 1},
        {"uninstall already elevated", Op::Uninstall, true, false, true, L::Failed, atRestart,
         "confirm, files here, user here, UninstalledAfterReboot", 0},
        {"silent uninstall failed, already elevated", Op::Uninstall, true, true, true, L::Failed, 1, "files here", 1},
    };
    for (const Case& c : cases) {
        RecordingWork work(c.operation, c.answer, c.filePart, c.launch);
        EXPECT_EQ(RunInstallOperation(c.operation, c.elevated, c.silent, work), c.exitCode) << c.name;
        EXPECT_EQ(work.log, c.log) << c.name;
    }
}

// The file part's exit codes tell the restart apart from success, a failure and a cancelled prompt.
TEST(InstallRunTest, TheFilePartsExitCodesAreDistinct) {
    EXPECT_EQ(FilePartExitCode(FileRemoval::Deleted), 0);
    EXPECT_EQ(FilePartExitCode(FileRemoval::Failed), 1);
    const int atRestart = FilePartExitCode(FileRemoval::DeletedAtRestart);
    for (int other : {0, 1, kElevationCancelledExitCode}) EXPECT_NE(atRestart, other);
    EXPECT_LT(atRestart, 256);  // exit codes are cut to 8 bits on the way
}

// The elevated copy's arguments parse back as the same operation, file part only, as silent as asked.
TEST(InstallRunTest, TheElevatedCopysArgumentsParseBack) {
    for (Op operation : {Op::Install, Op::Uninstall}) {
        for (bool silent : {false, true}) {
            const wchar_t* arguments = FilePartArguments(operation, silent);
            EXPECT_EQ(IsInstallSwitch(arguments), operation == Op::Install) << arguments;
            EXPECT_EQ(IsUninstallSwitch(arguments), operation == Op::Uninstall) << arguments;
            EXPECT_TRUE(HasFilesOnlySwitch(arguments)) << arguments;
            EXPECT_EQ(HasSilentSwitch(arguments), silent) << arguments;
        }
    }
    EXPECT_FALSE(HasFilesOnlySwitch(L"/install /silent"));
}

}  // namespace
}  // namespace wsse
