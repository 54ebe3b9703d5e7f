#include "engine/install/uninstall_outcome.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

using R = FileRemoval;

// The restart note appears only when a deletion was really scheduled; a file
// that could be neither deleted nor scheduled is a failure, told even silently.
TEST(UninstallOutcomeTest, TheMessageFollowsWhatBecameOfTheFiles) {
    struct Case {
        const char* name;
        R installed, otherEdition;
        UiTextKey message;
        int exitCode;
        bool shownWhenSilent;
    };
    const Case cases[] = {
        {"both deleted", R::Deleted, R::Deleted, UninstallDone, 0, false},
        {"installed file scheduled", R::DeletedAtRestart, R::Deleted, UninstalledAfterReboot, 0, false},
        {"other edition scheduled", R::Deleted, R::DeletedAtRestart, UninstalledAfterReboot, 0, false},
        {"installed file could not be scheduled", R::Failed, R::Deleted, UninstallFailed, 1, true},
        {"one scheduled, one failed", R::DeletedAtRestart, R::Failed, UninstallFailed, 1, true},
    };
    for (const Case& c : cases) {
        const UninstallOutcome outcome = JudgeUninstall({c.installed, c.otherEdition});
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(outcome.shownWhenSilent, c.shownWhenSilent) << c.name;
    }
}

}  // namespace
}  // namespace wsse
