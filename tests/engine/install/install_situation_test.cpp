/*
 * Checks how an install is classified before the user is asked, and which texts that
 * classification selects. The first test feeds an other-edition flag, an optional installed
 * version and this module's version into the choice. The second maps the resulting situations to
 * prompt and command keys, so together they follow the path from what is on disk to what is
 * offered.
 */
#include "engine/install/install_situation.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

constexpr FileVersion kModule{1, 3, 0};

TEST(InstallSituationTest, ChecksTheOtherEditionFirstThenComparesNumbers) {
    using S = InstallSituation;
    EXPECT_EQ(ChooseInstallSituation(true, FileVersion{1, 3, 0}, kModule), S::OtherEditionInstalled);
    EXPECT_EQ(ChooseInstallSituation(true, std::nullopt, kModule), S::OtherEditionInstalled);
    EXPECT_EQ(ChooseInstallSituation(false, std::nullopt, kModule), S::NothingInstalled);
    EXPECT_EQ(ChooseInstallSituation(false, FileVersion{1, 3, 0}, kModule), S::SameVersionInstalled);
    EXPECT_EQ(ChooseInstallSituation(false, FileVersion{1, 2, 9}, kModule), S::OlderVersionInstalled);
    // Parts compare as numbers: 10 is above 3, though as text 1.10.0 would sort before 1.3.0.
    EXPECT_EQ(ChooseInstallSituation(false, FileVersion{1, 10, 0}, kModule), S::NewerVersionInstalled);
    // An empty version still means a file is installed, unlike nullopt.
    EXPECT_EQ(ChooseInstallSituation(false, FileVersion{}, kModule), S::OlderVersionInstalled);  // unreadable
}

TEST(InstallSituationTest, EachSituationHasItsOwnTexts) {
    EXPECT_EQ(PromptKeysFor(InstallSituation::OtherEditionInstalled).command, ReplaceCommand);
    EXPECT_EQ(PromptKeysFor(InstallSituation::SameVersionInstalled).prompt, ReinstallPrompt);
    EXPECT_EQ(PromptKeysFor(InstallSituation::OlderVersionInstalled).command, UpgradeCommand);
    EXPECT_EQ(PromptKeysFor(InstallSituation::NewerVersionInstalled).prompt, DowngradePrompt);
    EXPECT_EQ(PromptKeysFor(InstallSituation::NothingInstalled).prompt, ChooseAction);
    EXPECT_EQ(PromptKeysFor(InstallSituation::NothingInstalled).command, InstallCommand);
}

}  // namespace
}  // namespace wsse
