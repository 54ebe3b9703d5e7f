/*
 * Works out the sizes, drift and texts of the information overlay without drawing it. Font height
 * and column count come first; bitmap size, drift range and line positions follow from them and
 * need the same values to fit together. The CPU and GPU lines are formatted without usage figures,
 * and InsertUsageSuffix builds a copy with the current figure in it.
 */
#include "engine/overlay/overlay_layout.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "engine/text/text_format.h"
#include "engine/text/ui_text.h"

namespace wsse {

namespace {

constexpr int kOverlayLinePitchExtra = 3;  // pixels between lines beyond the font height
constexpr int kOverlayMargin = 8;          // outline offsets reach 4 pixels beyond the text on each side
constexpr int kOverlayMaxLines = 6;
constexpr double kDriftAngularSpeed = 0.01;  // radians per second of the cosine drift
constexpr int kDriftLeft = 6;
// Must match the separator written by FormatCpuLine and FormatGpuLine, or the usage suffix lands
// at the end of the line.
constexpr wchar_t kSeparator[] = L" | ";

// The usage formats hold only %.0f or %d (and %%), which the C library formats
// the same on every platform; swprintf keeps the paint path free of allocation.
void FormatUsage(wchar_t* out, int capacity, int32_t key, double real, int32_t integer, bool isReal) {
    if (!out || capacity <= 0) return;
    // The text behind key must hold a real format when isReal is set and an integer format
    // otherwise; a mismatch is undefined behaviour.
    int written = isReal ? std::swprintf(out, static_cast<size_t>(capacity), GetUiText(key), real)
                         : std::swprintf(out, static_cast<size_t>(capacity), GetUiText(key), integer);
    // swprintf returns a negative number when the text does not fit, so the terminator is set
    // here.
    if (written < 0) out[capacity - 1] = L'\0';
}

}  // namespace

int32_t OverlayFontHeight(int32_t renderHeight, int32_t dpi) {
    // Adding 48, half of 96, rounds to the nearest pixel: 100 DPI gives 12.5 and so 13. The
    // product is 64-bit so that a large DPI cannot overflow it.
    const int32_t minimum = static_cast<int32_t>((12 * static_cast<int64_t>(std::max(dpi, 96)) + 48) / 96);
    return std::max(minimum, renderHeight / 75);
}

int32_t OverlayColumns(int32_t cpuLineLength, int32_t gpuLineLength) {
    return std::max({cpuLineLength, gpuLineLength, kOverlayMinimumColumns});
}

int32_t OverlayDriftRange(int32_t renderWidth, int32_t charWidth, int32_t columns) {
    // The 20 pixels cover the left inset of 6 and the bitmap's margin of 8, and leave 6 free on
    // the right. A width of 1920 with 120 columns of 8 pixels gives 940.
    return std::max(0, renderWidth - charWidth * columns - 20);
}

int32_t OverlayBitmapWidth(int32_t charWidth, int32_t columns) { return charWidth * columns + kOverlayMargin; }

int32_t OverlayBitmapHeight(int32_t fontHeight) {
    // Equals OverlayUsedHeight for six lines, so the two must change together: font height 14
    // gives 84 + 18 + 8 = 110.
    return kOverlayMaxLines * fontHeight + kOverlayMaxLines * kOverlayLinePitchExtra + kOverlayMargin;
}

int32_t OverlayDriftX(double secondsSinceSetup, int32_t driftRange) {
    // The cosine term runs smoothly from 0 to 1 and back, slowing at both ends. With a range of
    // 940, x goes from 6 to 946.
    return kDriftLeft + static_cast<int32_t>((1.0 - std::cos(kDriftAngularSpeed * secondsSinceSetup)) * 0.5 * driftRange);
}

int32_t OverlayUsedHeight(int32_t fontHeight, int32_t lineCount) {
    return (fontHeight + kOverlayLinePitchExtra) * lineCount + kOverlayMargin;
}

int32_t OverlayLineTop(int32_t fontHeight, int32_t lineIndex) {
    return kOverlayTop + (fontHeight + kOverlayLinePitchExtra) * lineIndex;
}

void FormatCpuLine(wchar_t* out, int capacity, const wchar_t* cpuName, int32_t ramGb) {
    FormatInto(out, capacity, L"CPU: %s | RAM: %d GB", {cpuName, ramGb});
}

void FormatGpuLine(wchar_t* out, int capacity, const wchar_t* gpuName, bool reducedResolution, int32_t windowWidth,
                   int32_t windowHeight, int32_t renderWidth, int32_t renderHeight) {
    if (reducedResolution) {
        FormatInto(out, capacity, L"GPU: %s | %d\u00D7%d (\u2192%d\u00D7%d Lite)",
                   {gpuName, windowWidth, windowHeight, renderWidth, renderHeight});
    } else {
        FormatInto(out, capacity, L"GPU: %s | %d\u00D7%d", {gpuName, renderWidth, renderHeight});
    }
}

// "CPU: X | RAM: 16 GB" with " (42% in use)" becomes "CPU: X (42% in use) | RAM: 16 GB". out must
// not overlap line, whose tail is read after the suffix has been written.
void InsertUsageSuffix(const wchar_t* line, const wchar_t* suffix, wchar_t* out, int capacity) {
    if (!out || capacity <= 0) return;
    const wchar_t* separator = std::wcsstr(line, kSeparator);
    size_t head = separator ? static_cast<size_t>(separator - line) : std::wcslen(line);
    size_t used = 0;
    auto append = [&](const wchar_t* text, size_t length) {
        // One place is kept for the terminator. used never passes capacity - 1, so this unsigned
        // subtraction cannot wrap.
        size_t room = static_cast<size_t>(capacity) - 1 - used;
        size_t count = std::min(length, room);
        std::wmemcpy(out + used, text, count);
        used += count;
    };
    append(line, head);
    append(suffix, std::wcslen(suffix));
    append(line + head, std::wcslen(line + head));
    out[used] = L'\0';
}

void FormatCpuUsageSuffix(wchar_t* out, int capacity, double percent) {
    FormatUsage(out, capacity, UsagePercentReal, percent, 0, true);
}

void FormatGpuUsageSuffix(wchar_t* out, int capacity, int32_t percent) {
    if (percent < 0) {
        if (out && capacity > 0) out[0] = L'\0';
        return;
    }
    FormatUsage(out, capacity, UsagePercentInt, 0, percent, false);
}

}  // namespace wsse
