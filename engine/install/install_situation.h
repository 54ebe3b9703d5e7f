#pragma once
#include <optional>

#include "engine/install/file_version.h"
#include "engine/text/ui_text.h"

namespace wsse {

// What the installer prompt finds in the system folder, in the order it checks.
enum class InstallSituation {
    OtherEditionInstalled,  // replaced by an install, even when this edition is there too
    SameVersionInstalled,
    OlderVersionInstalled,
    NewerVersionInstalled,
    NothingInstalled,
};

// installedVersion is set when this edition's file exists (0.0.0 when its version is unreadable).
InstallSituation ChooseInstallSituation(bool otherEditionInstalled, const std::optional<FileVersion>& installedVersion,
                                        const FileVersion& moduleVersion);

// The prompt's content text and the caption of its action command for a situation.
struct InstallPromptKeys {
    UiTextKey prompt;
    UiTextKey command;
};
InstallPromptKeys PromptKeysFor(InstallSituation situation);

}  // namespace wsse
