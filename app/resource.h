#pragma once

// Resource identifiers of the module.
#define IDD_SETTINGS 101
#define IDS_DESCRIPTION 1

// Controls of the settings dialog: the engine's and the content's.
#include "engine/win32/dialog/settings_dialog_ids.h"
#include "fractal/win32/settings_section_ids.h"
