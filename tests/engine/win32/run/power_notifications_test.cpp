#include "engine/win32/run/power_notifications.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace wsse {
namespace {

// A notification's block as the system lays it out: the header, then dataLength bytes.
struct Broadcast {
    POWERBROADCAST_SETTING head;
    BYTE rest[sizeof(DWORD)];
};

Broadcast Notification(const GUID& setting, DWORD word, DWORD dataLength = sizeof(DWORD)) {
    Broadcast block{};
    block.head.PowerSetting = setting;
    block.head.DataLength = dataLength;
    std::memcpy(block.head.Data, &word, sizeof(word));
    return block;
}

std::wstring Text(const GUID& guid) {
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, static_cast<int>(std::size(text)));
    return text;
}

// The identifiers as the power-setting documentation spells them: a wrong
// byte here would make the run deaf to that setting, and the helper that
// plays notifications in the end-to-end test uses these same values.
TEST(PowerNotifications, SettingIdentifiersAreTheDocumentedOnes) {
    EXPECT_EQ(Text(PowerSettingGuid(PowerSetting::ConsoleDisplay)), L"{6FE69556-704A-47A0-8F24-C28D936FDA47}");
    EXPECT_EQ(Text(PowerSettingGuid(PowerSetting::SessionDisplay)), L"{2B84C20E-AD23-4DDF-93DB-05FFBD7EFCA5}");
    EXPECT_EQ(Text(PowerSettingGuid(PowerSetting::BatterySaver)), L"{E00958C0-C213-4ACE-AC77-FECCED2EEEA5}");
}

TEST(PowerNotifications, BroadcastsBecomeReports) {
    PowerReports reports;
    Broadcast off = Notification(PowerSettingGuid(PowerSetting::ConsoleDisplay), 0);
    EXPECT_TRUE(NotePowerBroadcast(off.head, reports));
    EXPECT_EQ(reports.console, DisplayState::Off);

    Broadcast dimmed = Notification(PowerSettingGuid(PowerSetting::SessionDisplay), 2);
    EXPECT_TRUE(NotePowerBroadcast(dimmed.head, reports));
    EXPECT_EQ(reports.session, DisplayState::Dimmed);

    Broadcast saver = Notification(PowerSettingGuid(PowerSetting::BatterySaver), 1);
    EXPECT_TRUE(NotePowerBroadcast(saver.head, reports));
    EXPECT_TRUE(reports.batterySaver);

    // Another setting, or a block too short for its word, changes nothing.
    constexpr GUID kOther = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};
    Broadcast other = Notification(kOther, 1);
    EXPECT_FALSE(NotePowerBroadcast(other.head, reports));
    Broadcast shortOne = Notification(PowerSettingGuid(PowerSetting::ConsoleDisplay), 1, 1);
    EXPECT_FALSE(NotePowerBroadcast(shortOne.head, reports));
    EXPECT_EQ(reports.console, DisplayState::Off);
    EXPECT_EQ(reports.session, DisplayState::Dimmed);
    EXPECT_TRUE(reports.batterySaver);
}

}  // namespace
}  // namespace wsse
