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
        case InstallFailed: return "InstallFailed";
        case UninstallDone: return "UninstallDone";
        case UninstalledAfterReboot: return "UninstalledAfterReboot";
        case ElevationCancelled: return "ElevationCancelled";
        case ElevatedPartFailed: return "ElevatedPartFailed";
        case AdminRequired: return "AdminRequired";
        case StartedAsOtherUser: return "StartedAsOtherUser";
        case ScreenSaverSettingFailed: return "ScreenSaverSettingFailed";
        default: return "another message";
    }
}

// What the platform's pieces answer, for one case.
struct Answers {
    bool confirm = true;
    int filePart = 0;  // the file part's exit code, here or in the elevated copy
    L launch = L::Finished;
    unsigned long installedCheck = 0;
    unsigned long userPart = 0;
};

// Records, in order, what runs in this process and what is handed to the elevated copy.
class RecordingWork : public IInstallWork {
public:
    RecordingWork(Op operation, Answers answers) : operation_(operation), answers_(answers) {}
    std::string log;

    bool ConfirmUninstall() override { return Note("confirm"), answers_.confirm; }
    int DoFilePart(Op operation) override { return Check(operation), Note("files here"), answers_.filePart; }
    ElevatedLaunch RunElevatedFilePart(Op operation, unsigned long& copyExitCode) override {
        Check(operation);
        Note("files elevated");
        // Exit codes are 32-bit, as GetExitCodeProcess gives them.
        if (answers_.launch == L::Finished) copyExitCode = static_cast<uint32_t>(answers_.filePart);
        return answers_.launch;
    }
    unsigned long CheckInstalledFile() override { return Note("check"), answers_.installedCheck; }
    unsigned long DoUserPart(Op operation) override { return Check(operation), Note("user here"), answers_.userPart; }
    void ForgetMissingScreenSaver() override { Note("forget missing"); }
    void TellDone(UiTextKey message) override { Note(MessageName(message)); }
    void TellFailure(UiTextKey message, unsigned long code) override {
        Note(MessageName(message));
        if (code) {
            log += ' ';
            log += std::to_string(code);
        }
    }
    void OpenScreenSaverSettings() override { Note("control panel"); }

private:
    void Note(const char* what) { log += log.empty() ? what : std::string(", ") + what; }
    void Check(Op operation) const { EXPECT_EQ(operation, operation_); }
    Op operation_;
    Answers answers_;
};

// Without rights only the file part runs elevated; the user's part, the messages and the
// control panel stay in this process and follow only a file part that succeeded (and an
// installed file that is this build). With the user's own rights everything runs here;
// elevated as another user nothing runs at all. The exit code is the file part's when it
// did not succeed, and 1 for every failure after it.
TEST(InstallRunTest, OnlyTheFilePartRunsElevatedAndTheUserPartFollowsItsSuccess) {
    const int atRestart = FilePartExitCode(FileRemoval::DeletedAtRestart);
    using R = InstallRights;
    struct Case {
        const char* name;
        Op operation;
        R rights;
        bool silent;
        Answers answers;
        const char* log;
        int exitCode;
    };
    const Case cases[] = {
        {"install elevated by a prompt", Op::Install, R::Standard, false, {},
         "files elevated, check, user here, InstallDone, control panel", 0},
        {"silent install elevated by a prompt", Op::Install, R::Standard, true, {},
         "files elevated, check, user here", 0},
        {"elevated copy failed to copy", Op::Install, R::Standard, false, {.filePart = 1}, "files elevated", 1},
        {"elevated copy crashed", Op::Install, R::Standard, true, {.filePart = static_cast<int>(0xC0000005u)},
         "files elevated, ElevatedPartFailed 3221225477", 1},
        {"install prompt cancelled", Op::Install, R::Standard, true, {.launch = L::Cancelled},
         "files elevated, ElevationCancelled", kElevationCancelledExitCode},
        {"elevated copy not started", Op::Install, R::Standard, false, {.launch = L::Failed},
         "files elevated, AdminRequired", 1},
        {"the system folder holds another file", Op::Install, R::Standard, true, {.installedCheck = 2},
         "files elevated, check, InstallFailed 2", 1},
        {"the screen-saver choice could not be written", Op::Install, R::Standard, false, {.userPart = 5},
         "files elevated, check, user here, ScreenSaverSettingFailed 5", 1},
        {"install already elevated", Op::Install, R::ElevatedAsUser, false, {},
         "files here, check, user here, InstallDone, control panel", 0},
        {"copy failed, already elevated", Op::Install, R::ElevatedAsUser, false, {.filePart = 1}, "files here", 1},
        {"install elevated as another user", Op::Install, R::ElevatedOtherUser, true, {}, "StartedAsOtherUser", 1},

        {"uninstall answered No", Op::Uninstall, R::Standard, false, {.confirm = false}, "confirm", 0},
        {"uninstall elevated by a prompt", Op::Uninstall, R::Standard, false, {},
         "confirm, files elevated, user here, UninstallDone", 0},
        {"elevated copy left a file for the restart", Op::Uninstall, R::Standard, false, {.filePart = atRestart},
         "confirm, files elevated, user here, UninstalledAfterReboot", 0},
        {"silent, a file left for the restart", Op::Uninstall, R::Standard, true, {.filePart = atRestart},
         "files elevated, user here", 0},
        {"uninstall prompt cancelled", Op::Uninstall, R::Standard, false, {.launch = L::Cancelled},
         "confirm, files elevated, ElevationCancelled", kElevationCancelledExitCode},
        {"elevated copy failed to delete", Op::Uninstall, R::Standard, false, {.filePart = 1},
         "confirm, files elevated, forget missing", 1},
        {"the choice could not be removed", Op::Uninstall, R::Standard, true, {.userPart = 5},
         "files elevated, user here, ScreenSaverSettingFailed 5", 1},
        {"uninstall already elevated", Op::Uninstall, R::ElevatedAsUser, false, {.filePart = atRestart},
         "confirm, files here, user here, UninstalledAfterReboot", 0},
        {"silent uninstall failed, already elevated", Op::Uninstall, R::ElevatedAsUser, true, {.filePart = 1},
         "files here, forget missing", 1},
        {"uninstall elevated as another user", Op::Uninstall, R::ElevatedOtherUser, false, {},
         "StartedAsOtherUser", 1},
    };
    for (const Case& c : cases) {
        RecordingWork work(c.operation, c.answers);
        EXPECT_EQ(RunInstallOperation(c.operation, c.rights, c.silent, work), c.exitCode) << c.name;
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

// The elevated copy's arguments parse back as the same operation, file part only, in the
// same language, as silent as asked.
TEST(InstallRunTest, TheElevatedCopysArgumentsParseBack) {
    for (Op operation : {Op::Install, Op::Uninstall}) {
        for (bool silent : {false, true}) {
            for (int32_t language = 0; language < kUiLanguageCount; ++language) {
                const std::wstring arguments = FilePartArguments(operation, silent, static_cast<UiLanguage>(language));
                const wchar_t* text = arguments.c_str();
                EXPECT_EQ(IsInstallSwitch(text), operation == Op::Install) << text;
                EXPECT_EQ(IsUninstallSwitch(text), operation == Op::Uninstall) << text;
                EXPECT_TRUE(HasFilesOnlySwitch(text)) << text;
                EXPECT_EQ(HasSilentSwitch(text), silent) << text;
                UiLanguage parsed = English;
                EXPECT_TRUE(ParseLanguageOption(text, parsed)) << text;
                EXPECT_EQ(parsed, language) << text;
            }
        }
    }
    EXPECT_FALSE(HasFilesOnlySwitch(L"/install /silent"));
}

}  // namespace
}  // namespace wsse
