#pragma once
#include "engine/install/install_run.h"

namespace wsse {

// Which rights this process has, as the install needs to know them (RunInstallOperation).
InstallRights CurrentInstallRights();

}  // namespace wsse
