#pragma once
#include "engine/win32/config/engine_config.h"

// This product's engine configuration, with the given content.
wsse::EngineConfig MakeOrbelleConfig(wsse::IScreenSaverContent* content);
