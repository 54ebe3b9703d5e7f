/*
 * Follows the content's settings from the registry to the dialog controls and back. Values are
 * stored raw under a scratch key, loaded into a FractalContent and shown by InitSettingsControls;
 * ApplySettingsControls takes them from the controls and SaveSettings writes them. The fixture's
 * window has no dialog procedure of its own for these controls, so the tests pass notifications to
 * HandleSettingsMessage themselves.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/win32/system/handle.h"
#include "engine/win32/system/registry_store.h"
#include "fractal/win32/fractal_content.h"
#include "fractal/win32/settings_section.h"
#include "tests/support/gdi_test_support.h"

namespace fractal {
namespace {

using namespace testing_support;
using namespace settings_controls;

// Creates the key if it is absent and opens it otherwise, so it can be called repeatedly. The size
// is in bytes, and for text includes the terminator. A failed ASSERT leaves only this helper, not
// the calling test.
void StoreRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY raw = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ScratchSettingsKey::kPath, 0, nullptr, 0, KEY_WRITE, nullptr, &raw,
                              nullptr),
              ERROR_SUCCESS);
    // Takes over the handle, so the key is closed on every way out from here.
    wsse::UniqueKey key(raw);
    ASSERT_EQ(RegSetValueExW(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

void StoreDword(const wchar_t* name, int32_t value) { StoreRaw(name, REG_DWORD, &value, sizeof value); }

// The stored word and its type, or type 0 when absent.
std::pair<DWORD, int32_t> ReadStored(const wchar_t* name) {
    // The buffer holds four bytes, so a longer value makes RegGetValueW fail and reads as absent
    // too.
    DWORD type = 0, size = 4;
    int32_t value = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, ScratchSettingsKey::kPath, name, RRF_RT_ANY, &type, &value, &size) !=
        ERROR_SUCCESS)
        return {0, 0};
    return {type, value};
}

TEST(FractalSettingsTest, LoadSettingsReadsTheRegistryWithItsRanges) {
    ScratchSettingsKey key;
    struct Case {
        int32_t zoomSpeed, colorStyleMode;
        int32_t loadedSpeed, loadedStyle;
    };
    // Speed is valid from 1 to 10 and style from 0 to 5; the first two cases take the ends of both
    // ranges. Values outside load as 8 and 0, each on its own: -3 with style 3 gives speed 8 but
    // keeps style 3.
    const Case cases[] = {{1, 5, 1, 5}, {10, 0, 10, 0}, {0, 6, 8, 0}, {11, -1, 8, 0}, {-3, 3, 8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoomSpeed << " " << c.colorStyleMode);
        StoreDword(L"ZoomSpeed", c.zoomSpeed);
        StoreDword(L"ColorStyleMode", c.colorStyleMode);
        // A new content for each case, so a value loaded by the previous one cannot pass for this
        // one's.
        FractalContent content;
        content.LoadSettings();
        EXPECT_EQ(content.Settings().zoomSpeed, c.loadedSpeed);
        EXPECT_EQ(content.Settings().colorStyleMode, c.loadedStyle);
        // Styles stay below 100, so different pairs give different numbers: speed 1 with style 5
        // is 105, speed 10 with style 0 is 1000.
        EXPECT_EQ(content.GetSettingsSignature(), c.loadedSpeed * 100 + c.loadedStyle);
    }
}

TEST(FractalSettingsTest, MissingOrOversizedValuesLoadAsDefaults) {
    ScratchSettingsKey key;
    FractalContent content;
    content.LoadSettings();  // no key at all
    EXPECT_EQ(content.GetSettingsSignature(), 800);

    // 3 would be a valid speed, so only the width of the stored value can make it load as 8.
    const uint64_t wide = 3;
    StoreRaw(L"ZoomSpeed", REG_QWORD, &wide, sizeof wide);  // does not fit the 4-byte buffer
    StoreDword(L"ColorStyleMode", 2);
    content.LoadSettings();
    EXPECT_EQ(content.Settings().zoomSpeed, 8);
    EXPECT_EQ(content.Settings().colorStyleMode, 2);
}

// A window holding the controls the section and the engine share, laid out like the dialog's.
class SettingsSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
        // Registers the trackbar class, without which creating the slider below would fail.
        InitCommonControlsEx(&controls);
        dialogWindow.Reset(
            CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr));
        dialog = dialogWindow.Get();
        ASSERT_NE(dialog, nullptr);
        Child(L"BUTTON", BS_AUTOCHECKBOX, kIdShowContent);
        Child(L"STATIC", 0, kIdRenderingGroup);
        Child(L"STATIC", 0, kIdContentGroup);
        Child(L"STATIC", 0, kIdZoomSpeedLabel);
        Child(TRACKBAR_CLASSW, 0, kIdZoomSpeed);
        Child(L"STATIC", 0, kIdZoomSpeedValue);
        Child(L"STATIC", 0, kIdColorStyleLabel);
        // For a drop-down combo box the height includes the opened list, hence more than the other
        // controls get.
        Child(L"COMBOBOX", CBS_DROPDOWNLIST, kIdColorStyle, 200);
        Child(L"BUTTON", BS_AUTOCHECKBOX, kIdDeepDives);
        boldFont.Reset(CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
        // Only this group gets the bold font. The content group is created without it, so finding
        // it there later shows that InitSettingsControls passed it on.
        SendDlgItemMessageW(dialog, kIdRenderingGroup, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont.Get()), FALSE);
    }

    void Child(const wchar_t* type, DWORD style, int id, int height = 20) {
        // For a child window the menu argument carries the control id, which the GetDlgItem family
        // of calls looks up.
        ASSERT_NE(CreateWindowExW(0, type, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 150, height, dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr),
                  nullptr);
    }
    std::wstring Text(int id) {
        wchar_t text[64] = {};
        GetDlgItemTextW(dialog, id, text, 64);
        return text;
    }
    // True only when all the listed controls are in the given state. With a mixture, both
    // SectionEnabled(true) and SectionEnabled(false) are false, so one is not the negation of the
    // other.
    bool SectionEnabled(bool enabled) {
        for (int id : {kIdContentGroup, kIdZoomSpeedLabel, kIdZoomSpeed, kIdZoomSpeedValue, kIdColorStyleLabel,
                       kIdColorStyle, kIdDeepDives})
            if ((IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE) != enabled) return false;
        return true;
    }
    LRESULT Send(int id, UINT message, WPARAM w = 0, LPARAM l = 0) { return SendDlgItemMessageW(dialog, id, message, w, l); }

    ScratchSettingsKey key;
    wsse::UniqueFont boldFont;  // deleted after the window that uses it
    wsse::UniqueWindow dialogWindow;
    // A plain copy of the handle; dialogWindow owns the window.
    HWND dialog = nullptr;
};

TEST_F(SettingsSectionTest, InitShowsTheStoredValuesAndFollowsTheShowContentBox) {
    StoreDword(L"ZoomSpeed", 3);
    StoreDword(L"ColorStyleMode", 2);
    StoreDword(L"DeepDives", 1);
    FractalContent content;
    content.LoadSettings();
    content.InitSettingsControls(dialog);  // ShowContent unchecked

    // The controls were created with empty texts, so these captions come from
    // InitSettingsControls.
    EXPECT_EQ(Text(kIdContentGroup), L"Animation");
    EXPECT_EQ(Text(kIdZoomSpeedLabel), L"&Zoom Speed:");
    EXPECT_EQ(Text(kIdColorStyleLabel), L"Color &Style:");
    EXPECT_EQ(Text(kIdDeepDives), L"Deep di&ves past double precision");
    EXPECT_EQ(IsDlgButtonChecked(dialog, kIdDeepDives), BST_CHECKED);
    EXPECT_EQ(Send(kIdContentGroup, WM_GETFONT), reinterpret_cast<LRESULT>(boldFont.Get()));
    EXPECT_EQ(Send(kIdZoomSpeed, TBM_GETRANGEMIN), 1);
    EXPECT_EQ(Send(kIdZoomSpeed, TBM_GETRANGEMAX), 10);
    EXPECT_EQ(Send(kIdZoomSpeed, TBM_GETPOS), 3);
    EXPECT_EQ(Text(kIdZoomSpeedValue), L"3");
    ASSERT_EQ(Send(kIdColorStyle, CB_GETCOUNT), 6);
    EXPECT_EQ(Send(kIdColorStyle, CB_GETCURSEL), 2);
    wchar_t item[64] = {};
    Send(kIdColorStyle, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, L"Auto cycle");
    Send(kIdColorStyle, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, L"Classic");
    EXPECT_TRUE(SectionEnabled(false));

    // CheckDlgButton changes the box without sending a notification, so the click is passed on by
    // hand. The box must be set first, since the notification itself does not carry its state.
    CheckDlgButton(dialog, kIdShowContent, BST_CHECKED);
    EXPECT_TRUE(content.HandleSettingsMessage(dialog, WM_COMMAND, MAKEWPARAM(kIdShowContent, BN_CLICKED), 0));
    EXPECT_TRUE(SectionEnabled(true));
    CheckDlgButton(dialog, kIdShowContent, BST_UNCHECKED);
    content.HandleSettingsMessage(dialog, WM_COMMAND, MAKEWPARAM(kIdShowContent, BN_CLICKED), 0);
    EXPECT_TRUE(SectionEnabled(false));
}

TEST_F(SettingsSectionTest, SliderLabelFollowsAndOkAppliesAndSaves) {
    FractalContent content;
    // Sets up the flight, whose speeds and style are checked after OK.
    content.Initialize(32, 24, false);
    CheckDlgButton(dialog, kIdShowContent, BST_CHECKED);
    content.InitSettingsControls(dialog);
    EXPECT_TRUE(SectionEnabled(true));
    EXPECT_EQ(Text(kIdZoomSpeedValue), L"8");

    // TBM_SETPOS moves the thumb without a WM_HSCROLL, so the message follows by hand. Its
    // position word is 0 here, yet the label must show 4: the number comes from the slider itself.
    Send(kIdZoomSpeed, TBM_SETPOS, TRUE, 4);
    const LPARAM slider = reinterpret_cast<LPARAM>(GetDlgItem(dialog, kIdZoomSpeed));
    EXPECT_TRUE(content.HandleSettingsMessage(dialog, WM_HSCROLL, TB_THUMBTRACK, slider));
    EXPECT_EQ(Text(kIdZoomSpeedValue), L"4");
    EXPECT_EQ(content.Settings().zoomSpeed, 8);  // nothing taken before OK
    // A scroll message that does not name the slider is not handled, and neither is a new
    // selection in the style list, which is read at OK.
    EXPECT_FALSE(content.HandleSettingsMessage(dialog, WM_HSCROLL, TB_THUMBTRACK, 0));
    EXPECT_FALSE(content.HandleSettingsMessage(dialog, WM_COMMAND, MAKEWPARAM(kIdColorStyle, CBN_SELCHANGE), 0));

    Send(kIdColorStyle, CB_SETCURSEL, 5);
    const int before = content.GetSettingsSignature();
    content.ApplySettingsControls(dialog);
    EXPECT_EQ(content.Settings().zoomSpeed, 4);
    EXPECT_EQ(content.Settings().colorStyleMode, 5);
    EXPECT_NE(content.GetSettingsSignature(), before);
    // Speed 4 gives a factor of 0.976.
    EXPECT_DOUBLE_EQ(content.Navigator().baseZoomFactor, 1 - 0.006 * 4);  // the flight speeds change at once
    EXPECT_NEAR(content.Navigator().zoomFactor, content.Navigator().baseZoomFactor, 0.0015);
    EXPECT_EQ(content.Navigator().colorStyleMode, 5);

    content.SaveSettings();
    // The type is compared along with the number, so a value saved as anything but a DWORD would
    // fail.
    EXPECT_EQ(ReadStored(L"ZoomSpeed"), std::make_pair(DWORD{REG_DWORD}, int32_t{4}));
    EXPECT_EQ(ReadStored(L"ColorStyleMode"), std::make_pair(DWORD{REG_DWORD}, int32_t{5}));
}

TEST_F(SettingsSectionTest, ListWithoutSelectionKeepsTheStyle) {
    StoreDword(L"ColorStyleMode", 3);
    FractalContent content;
    content.LoadSettings();
    content.InitSettingsControls(dialog);
    // An index of -1 clears the selection, and the list then reports CB_ERR, also -1. The loaded
    // style 3 must survive that.
    Send(kIdColorStyle, CB_SETCURSEL, static_cast<WPARAM>(-1));
    content.ApplySettingsControls(dialog);
    EXPECT_EQ(content.Settings().colorStyleMode, 3);
}

// Only a stored 1 checks the box; whatever the box shows when OK is pressed is stored as 1 or 0.
TEST_F(SettingsSectionTest, DeepDivesBoxShowsOnlyAStoredOneAndStoresItsState) {
    // The cases hold pointers to the data, so each number needs a variable that outlives the loop.
    const int32_t one = 1, zero = 0, two = 2, minusOne = -1;
    const uint64_t wideOne = 1;
    struct Case {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
        bool checked;
    };
    // The QWORD is too long for a four-byte read, but the text is not: L"1" with its terminator
    // takes exactly four bytes.
    const Case cases[] = {
        {"nothing stored", 0, nullptr, 0, false},
        {"1", REG_DWORD, &one, sizeof one, true},
        {"0", REG_DWORD, &zero, sizeof zero, false},
        {"2", REG_DWORD, &two, sizeof two, false},
        {"-1", REG_DWORD, &minusOne, sizeof minusOne, false},
        {"1 as a QWORD", REG_QWORD, &wideOne, sizeof wideOne, false},
        {"1 as text", REG_SZ, L"1", sizeof L"1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The end of each pass stores a DeepDives value, which would otherwise still be there for
        // the next case.
        ScratchSettingsKey::Clear();
        if (c.data) StoreRaw(L"DeepDives", c.type, c.data, c.size);
        FractalContent content;
        content.LoadSettings();
        content.InitSettingsControls(dialog);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kIdDeepDives), c.checked ? BST_CHECKED : BST_UNCHECKED);
        // The controls are read over the loaded settings, and the box must give the same answer as
        // it shows.
        EXPECT_EQ(ReadSettingsSection(dialog, content.Settings()).deepDives, c.checked);

        // The box turned the other way is what OK stores, over whatever was stored.
        CheckDlgButton(dialog, kIdDeepDives, c.checked ? BST_UNCHECKED : BST_CHECKED);
        wsse::RegistryStore store;
        SaveFractalSettings(store, ReadSettingsSection(dialog, content.Settings()));
        // The expected number is the opposite of the first state: a box that began checked stores
        // 0. The type must be REG_DWORD even where a QWORD or text stood before.
        EXPECT_EQ(ReadStored(L"DeepDives"), std::make_pair(DWORD{REG_DWORD}, c.checked ? 0 : 1));
    }
}

}  // namespace
}  // namespace fractal
