/*
 * Holds the process-wide UI language in one atomic and maps languages to their codes; relaxed
 * order is enough because the value stands alone and publishes no other data.
 */
#include "engine/text/ui_language.h"

#include <atomic>

namespace wsse {

namespace {
std::atomic<int32_t> currentLanguage{English};
}

UiLanguage CurrentUiLanguage() { return static_cast<UiLanguage>(currentLanguage.load(std::memory_order_relaxed)); }

const wchar_t* UiLanguageCode(int32_t language) {
    static constexpr const wchar_t* kCodes[kUiLanguageCount] = {L"en", L"ko", L"ja", L"zh", L"de", L"fr", L"es"};
    return kCodes[LanguageRow(language)];
}

void SetCurrentUiLanguage(UiLanguage language) { currentLanguage.store(language, std::memory_order_relaxed); }

}  // namespace wsse
