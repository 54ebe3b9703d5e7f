#include "engine/text/ui_language.h"

#include <atomic>

namespace wsse {

namespace {
std::atomic<int32_t> currentLanguage{English};
}

UiLanguage CurrentUiLanguage() { return static_cast<UiLanguage>(currentLanguage.load(std::memory_order_relaxed)); }

void SetCurrentUiLanguage(UiLanguage language) { currentLanguage.store(language, std::memory_order_relaxed); }

}  // namespace wsse
