#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "engine/run/power_policy.h"
#include "engine/settings/engine_settings.h"
#include "engine/win32/config/content.h"

namespace wsse {

// Everything that makes the generic engine a particular product. Text fields
// point to static strings; the engine never copies or frees them.
struct EngineConfig {
    const wchar_t* scrFileName = nullptr;       // installed module in the system folder
    const wchar_t* productName = nullptr;       // captions, screenshot folder, dialog title
    const wchar_t* otherScrFileName = nullptr;  // the other edition, or null
    const wchar_t* otherProductName = nullptr;
    const wchar_t* settingsKey = nullptr;       // under HKEY_CURRENT_USER; null keeps the default
    const wchar_t* updateHost = nullptr;
    const wchar_t* updatePath = nullptr;
    const wchar_t* userAgent = nullptr;
    bool hasInfoOverlay = false;
    bool hasClock = false;
    bool hasGpuRenderer = false;
    bool hasUpdateCheck = false;
    int32_t settingsDialogId = 0;
    IScreenSaverContent* content = nullptr;     // borrowed; the entry point owns it
    EngineSettings settings;
    bool silent = false;
    int32_t emulatedMonitorCount = 0;
    // Test hook: given the information overlay's lines each time they are
    // drawn, so that tests can compare what the picture shows with what the
    // run meant to show. Empty in the product.
    std::function<void(std::span<const wchar_t* const> lines)> onOverlayLinesDrawn;
    // Test hooks of the power rules, each given the seconds on the run's clock:
    // the execution state asked for (its ES_ flags without ES_CONTINUOUS; 0
    // holds nothing), each frame start, and each power decision applied.
    std::function<void(double seconds, uint32_t executionState)> onExecutionState;
    std::function<void(double seconds)> onFrameStarted;
    std::function<void(double seconds, const PowerDecision& decision)> onPowerDecision;
};

}  // namespace wsse
