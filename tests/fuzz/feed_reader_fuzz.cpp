// libFuzzer target: the release feed's answer, as any server could send it, through the whole
// judgement (field reader, tag parser, comparison, change-log address).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/update/release_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    for (wsse::UiLanguage language : {wsse::English, wsse::Korean}) {
        wsse::ReleaseVerdict verdict = wsse::JudgeRelease(body, wsse::FileVersion{1, 3, 0}, language);
        if (!verdict.url.empty() && !wsse::IsHttpsAddress(verdict.url)) __builtin_trap();
        if (verdict.url.size() >= wsse::kUpdateUrlCapacity) __builtin_trap();
    }
    char small[4];
    wsse::ReadFeedField(body, "tag_name", small, sizeof small);
    return 0;
}
