/*
 * Decodes an extended dialog template into sizes, font and items, and converts dialog units to
 * pixels. The parser pulls its fields through one reader whose position moves as it reads, so the
 * calls must follow the byte layout exactly, even for values that are thrown away. Failure is
 * sticky: a field read past the end yields zero, and the result is discarded as a whole after the
 * last item. The conversions share one rounding helper.
 */
#include "engine/dialog/dialog_template.h"

namespace wsse {

namespace {

constexpr uint32_t kSetFont = 0x40;     // DS_SETFONT
constexpr uint32_t kShellFont = 0x48;   // DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Reads the little-endian fields of a template in order; any read past the end marks it broken.
class TemplateReader {
public:
    explicit TemplateReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    uint16_t Word() {
        if (at_ + 2 > bytes_.size()) return Fail();
        const uint16_t value = static_cast<uint16_t>(Byte(at_) | Byte(at_ + 1) << 8);
        at_ += 2;
        return value;
    }
    uint32_t Dword() {
        // The low word is read in its own statement because the operands of | have no fixed order
        // of evaluation.
        const uint32_t low = Word();
        return low | static_cast<uint32_t>(Word()) << 16;
    }
    int16_t Short() { return static_cast<int16_t>(Word()); }
    uint8_t OneByte() {
        if (at_ + 1 > bytes_.size()) return static_cast<uint8_t>(Fail());
        return static_cast<uint8_t>(Byte(at_++));
    }
    // A null-terminated UTF-16 string.
    std::u16string Text() {
        std::u16string text;
        while (ok_) {
            const char16_t c = static_cast<char16_t>(Word());
            if (!c) break;
            text += c;
        }
        return text;
    }
    // A name or an ordinal: 0 (none), 0xFFFF and a number, or a string.
    void SkipNameOrOrdinal() {
        const size_t start = at_;
        const uint16_t first = Word();
        if (first == 0xFFFF) Word();
        else if (first != 0) {
            // The word just read was the string's first character, so the position goes back and
            // Text consumes the whole string.
            at_ = start;
            Text();
        }
    }
    void Skip(size_t count) {
        if (at_ + count > bytes_.size()) Fail();
        else at_ += count;
    }
    // Counts from the start of the span: at offset 26 it skips 2 bytes, at 28 none.
    void AlignToDword() { Skip((4 - at_ % 4) % 4); }
    bool Ok() const { return ok_; }

private:
    unsigned Byte(size_t i) const { return static_cast<unsigned>(bytes_[i]); }
    uint16_t Fail() {
        ok_ = false;
        // Moving to the end makes later field reads fail too, so callers need not check after each
        // one.
        at_ = bytes_.size();
        return 0;
    }

    std::span<const std::byte> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

LayoutBox ReadRectangle(TemplateReader& in) {
    const int x = in.Short(), y = in.Short(), cx = in.Short(), cy = in.Short();
    return {x, y, x + cx, y + cy};
}

int Scaled(int units, int base, int divisor) {
    // The product is 64-bit so it cannot overflow. Halves round away from zero: 5 units at base 6
    // and divisor 4 are 7.5, giving 8, and -5 gives -8.
    const int64_t product = static_cast<int64_t>(units) * base;
    return static_cast<int>((product >= 0 ? product + divisor / 2 : product - divisor / 2) / divisor);
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes) {
    TemplateReader in(bytes);
    if (in.Word() != 1 || in.Word() != 0xFFFF) return std::nullopt;  // version 1, the extended form
    DialogTemplate dialog;
    in.Dword();  // help id
    in.Dword();  // extended style
    const uint32_t style = in.Dword();
    const int count = in.Word();
    const LayoutBox size = ReadRectangle(in);
    dialog.width = size.Width();
    dialog.height = size.Height();
    in.SkipNameOrOrdinal();  // menu
    in.SkipNameOrOrdinal();  // window class
    in.Text();               // caption
    if ((style & kSetFont) || (style & kShellFont) == kShellFont) {
        dialog.pointSize = in.Word();
        dialog.weight = in.Word();
        dialog.italic = in.OneByte() != 0;
        dialog.charset = in.OneByte();
        dialog.typeface = in.Text();
    }
    for (int i = 0; i < count && in.Ok(); ++i) {
        in.AlignToDword();
        in.Dword();  // help id
        in.Dword();  // extended style
        in.Dword();  // style
        DialogTemplateItem item;
        item.units = ReadRectangle(in);
        item.id = static_cast<int32_t>(in.Dword());
        in.SkipNameOrOrdinal();  // class
        in.SkipNameOrOrdinal();  // text
        in.Skip(in.Word());      // creation data
        dialog.items.push_back(item);
    }
    if (!in.Ok()) return std::nullopt;
    return dialog;
}

LayoutBox DialogUnitsToPixels(const LayoutBox& units, DialogBaseUnits base) {
    return {Scaled(units.left, base.x, 4), Scaled(units.top, base.y, 8), Scaled(units.right, base.x, 4),
            Scaled(units.bottom, base.y, 8)};
}

LayoutBox ControlUnitsToPixels(const LayoutBox& units, DialogBaseUnits base) {
    // A box from 1 to 2 at base 6 becomes 2 to 4, since its one unit of width rounds to 2 pixels;
    // DialogUnitsToPixels gives 2 to 3.
    const int left = Scaled(units.left, base.x, 4), top = Scaled(units.top, base.y, 8);
    return {left, top, left + Scaled(units.Width(), base.x, 4), top + Scaled(units.Height(), base.y, 8)};
}

// Dividing by 26 gives the width of an upper and lower case pair; halving then rounds up, so 338
// gives 13, then 7.
int AverageCharWidth(int widthOfAllLetters) { return (widthOfAllLetters / 26 + 1) / 2; }

}  // namespace wsse
