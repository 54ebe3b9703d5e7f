#include "engine/dialog/dialog_template.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace wsse {
namespace {

// Writes an extended dialog template as the resource compiler lays one out.
class TemplateWriter {
public:
    TemplateWriter& Word(uint16_t w) {
        bytes_.push_back(std::byte(w & 0xFF));
        bytes_.push_back(std::byte(w >> 8));
        return *this;
    }
    TemplateWriter& Dword(uint32_t d) { return Word(uint16_t(d)).Word(uint16_t(d >> 16)); }
    TemplateWriter& Text(const std::u16string& text) {
        for (char16_t c : text) Word(c);
        return Word(0);
    }
    TemplateWriter& Rect(int x, int y, int cx, int cy) { return Word(uint16_t(x)).Word(uint16_t(y)).Word(uint16_t(cx)).Word(uint16_t(cy)); }
    TemplateWriter& Align() {
        while (bytes_.size() % 4) bytes_.push_back(std::byte{0});
        return *this;
    }
    TemplateWriter& Byte(uint8_t b) {
        bytes_.push_back(std::byte{b});
        return *this;
    }
    std::vector<std::byte> bytes_;
};

std::vector<std::byte> TwoControlTemplate() {
    TemplateWriter w;
    w.Word(1).Word(0xFFFF).Dword(0).Dword(0).Dword(0x80C800C0 | 0x40).Word(2).Rect(0, 0, 268, 292);
    w.Word(0).Word(0).Text(u"Orbelle Settings");  // no menu, the dialog class, a caption
    w.Word(9).Word(400).Byte(0).Byte(1).Text(u"Segoe UI");
    w.Align().Dword(0).Dword(0).Dword(0x50000000).Rect(15, 13, 238, 16).Dword(1030);
    w.Word(0xFFFF).Word(0x0082).Text(u"").Word(0);  // a static by its class ordinal, no text, no data
    w.Align().Dword(0).Dword(0).Dword(0x50010000).Rect(7, 222, 254, 10).Dword(1033);
    w.Text(u"SysLink").Text(u"").Word(2).Byte(7).Byte(7);  // a class by name and two bytes of data
    return w.bytes_;
}

TEST(ParseDialogTemplate, ReadsTheFontTheClientSizeAndEveryControlInUnits) {
    const auto bytes = TwoControlTemplate();
    const auto parsed = ParseDialogTemplate(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->width, 268);
    EXPECT_EQ(parsed->height, 292);
    EXPECT_EQ(parsed->pointSize, 9);
    EXPECT_EQ(parsed->weight, 400);
    EXPECT_EQ(parsed->charset, 1);
    EXPECT_EQ(parsed->typeface, u"Segoe UI");
    ASSERT_EQ(parsed->items.size(), 2u);
    EXPECT_EQ(parsed->items[0].id, 1030);
    EXPECT_EQ(parsed->items[0].units, (LayoutBox{15, 13, 253, 29}));
    EXPECT_EQ(parsed->items[1].id, 1033);
    EXPECT_EQ(parsed->items[1].units, (LayoutBox{7, 222, 261, 232}));
}

TEST(ParseDialogTemplate, RefusesTheOldFormAndATruncatedTemplate) {
    auto bytes = TwoControlTemplate();
    auto old = bytes;
    old[2] = old[3] = std::byte{0};  // no 0xFFFF signature
    EXPECT_FALSE(ParseDialogTemplate(old));
    bytes.resize(bytes.size() - 3);  // the last control's data cut short
    EXPECT_FALSE(ParseDialogTemplate(bytes));
    EXPECT_FALSE(ParseDialogTemplate({}));
}

TEST(DialogUnitsToPixels, MapsEdgesAndControlsAsWindowsDoes) {
    const DialogBaseUnits at96{7, 15}, at144{10, 23};  // the dialog font at 96 and at 144 DPI, roughly
    EXPECT_EQ(DialogUnitsToPixels({0, 216, 0, 264}, at96), (LayoutBox{0, 405, 0, 495}));
    EXPECT_EQ(DialogUnitsToPixels({0, 216, 0, 264}, at144), (LayoutBox{0, 621, 0, 759}));
    // Origin and size each rounded: 7 * 7 / 4 = 12.25 and 254 * 7 / 4 = 444.5.
    EXPECT_EQ(ControlUnitsToPixels({7, 222, 261, 232}, at96), (LayoutBox{12, 416, 12 + 445, 416 + 19}));
    EXPECT_EQ(AverageCharWidth(338), 7);  // (338 / 26 + 1) / 2
}

}  // namespace
}  // namespace wsse
