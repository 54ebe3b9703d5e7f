// The settings dialog's access keys: the engine's and the content's texts share one dialog, so the
// keys are checked across both tables, language by language.
#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "engine/text/ui_text.h"
#include "fractal/content/content_text.h"

namespace {

using namespace wsse;

// The letter after a single '&' (a doubled "&&" is a plain ampersand), upper case; 0 when there is none.
wchar_t AccessKey(const wchar_t* text) {
    for (const wchar_t* c = text; *c; ++c) {
        if (*c != L'&') continue;
        if (c[1] == L'&') {
            ++c;
            continue;
        }
        return static_cast<wchar_t>(std::towupper(c[1]));
    }
    return 0;
}

struct DialogText {
    const char* name;
    const wchar_t* const* byLanguage;  // a row of a text table
    bool isLabel;                      // names a control the user can reach: it must have a key
};

std::vector<DialogText> SettingsDialogTexts() {
    const fractal::ContentTextTable& content = fractal::ContentText();
    return {
        {"ShowContentLabel", UiText[ShowContentLabel], true},
        {"ShowInfoLabel", UiText[ShowInfoLabel], true},
        {"ShowClockLabel", UiText[ShowClockLabel], true},
        {"ForceCpuLabel", UiText[ForceCpuLabel], true},
        {"FollowPowerPlanLabel", UiText[FollowPowerPlanLabel], true},
        {"ZoomSpeedLabel", content[fractal::ZoomSpeedLabel], true},
        {"ColorStyleLabel", content[fractal::ColorStyleLabel], true},
        {"DeepDivesLabel", content[fractal::DeepDivesLabel], true},
        {"CheckUpdatesButton", UiText[CheckUpdatesButton], true},
        {"UpdateDownload", UiText[UpdateDownload], true},
        // Headings and the default buttons (Enter, Escape) need no key, but one they had must not clash.
        {"DisplayGroup", UiText[DisplayGroup], false},
        {"RenderingGroup", UiText[RenderingGroup], false},
        {"UpdateGroup", UiText[UpdateGroup], false},
        {"AnimationSection", content[fractal::AnimationSection], false},
        {"OkButton", UiText[OkButton], false},
        {"CancelButton", UiText[CancelButton], false},
    };
}

bool IsCjk(int language) { return language == Korean || language == Japanese || language == Chinese; }

TEST(SettingsDialogAccessKeys, EveryLabelHasAKeyUniqueInItsLanguage) {
    for (int language = 0; language < kUiLanguageCount; ++language) {
        std::map<wchar_t, const char*> taken;
        for (const DialogText& text : SettingsDialogTexts()) {
            SCOPED_TRACE(testing::Message() << text.name << ", language " << language);
            const std::wstring shown = text.byLanguage[language];
            const wchar_t key = AccessKey(shown.c_str());
            if (text.isLabel) {
                ASSERT_NE(key, 0) << "no access key";
            }
            if (!key) continue;
            EXPECT_TRUE(std::iswalnum(key)) << "the key is not a letter or digit";
            const auto [where, added] = taken.emplace(key, text.name);
            EXPECT_TRUE(added) << "key " << static_cast<char>(key) << " is also " << where->second << "'s";
            if (IsCjk(language)) {
                // Windows' form for texts without Latin letters: the key in brackets at the end, before a colon.
                const size_t bracket = shown.rfind(L"(&");
                ASSERT_NE(bracket, std::wstring::npos) << "no (&X) suffix";
                const std::wstring tail = shown.substr(bracket + 4);
                EXPECT_TRUE(key < 0x80 && shown[bracket + 3] == L')' && (tail.empty() || tail == L":"));
            }
        }
    }
}

}  // namespace
