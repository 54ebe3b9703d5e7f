/*
 * Classifies an install by what is already present, then picks the prompt and command texts for
 * that class.
 */
#include "engine/install/install_situation.h"

namespace wsse {

InstallSituation ChooseInstallSituation(bool otherEditionInstalled, const std::optional<FileVersion>& installedVersion,
                                        const FileVersion& moduleVersion) {
    if (otherEditionInstalled) return InstallSituation::OtherEditionInstalled;
    if (!installedVersion) return InstallSituation::NothingInstalled;
    // The empty case has returned above, so the dereference is valid. The installed version comes
    // first: 1.2.0 against a module of 1.3.0 gives -1, an upgrade.
    int order = CompareVersions(*installedVersion, moduleVersion);
    if (order == 0) return InstallSituation::SameVersionInstalled;
    return order < 0 ? InstallSituation::OlderVersionInstalled : InstallSituation::NewerVersionInstalled;
}

InstallPromptKeys PromptKeysFor(InstallSituation situation) {
    switch (situation) {
    case InstallSituation::OtherEditionInstalled: return {ReplacePrompt, ReplaceCommand};
    case InstallSituation::SameVersionInstalled: return {ReinstallPrompt, ReinstallCommand};
    case InstallSituation::OlderVersionInstalled: return {UpgradePrompt, UpgradeCommand};
    case InstallSituation::NewerVersionInstalled: return {DowngradePrompt, DowngradeCommand};
    // Leaves the switch for the return below, which also covers a value outside the enumerators.
    case InstallSituation::NothingInstalled: break;
    }
    return {ChooseAction, InstallCommand};
}

}  // namespace wsse
