/*
 * Turns the current view into the overlay's status line and into a screenshot's base name. The
 * small helpers each prepare one part of the text, and a single formatting call joins them. The
 * status line takes its wording from the translated content texts, while the screenshot name uses
 * fixed English style names, so it doesn't change with the UI language.
 */
#include "fractal/content/status_text.h"

#include <cmath>
#include <string>

#include "engine/text/text_format.h"
#include "engine/text/utf8.h"
#include "fractal/frame/color_style.h"
#include "fractal/content/content_text.h"
#include "fractal/flight/zoom_navigator.h"

namespace fractal {

namespace {

// A finite double's log10 has at most three digits before the point, so sign, digits, point,
// decimal and terminator take seven units at most.
constexpr int kExponentCapacity = 16;
constexpr size_t kRouteNameCapacity = 64;   // units, terminator included

wchar_t Superscript(wchar_t c) {
    // A table, because superscript 1, 2 and 3 lie outside the 0x2070 block that holds the other
    // digits.
    static constexpr wchar_t kDigits[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                          0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
    if (c >= L'0' && c <= L'9') return kDigits[c - L'0'];
    if (c == L'.') return 0x00B7;
    if (c == L'-') return 0x207B;
    return c;
}

// The exponent of the zoom (2 / view height as a power of ten) with one decimal,
// in superscript so that it reads as a power after the format's literal "10".
std::wstring ZoomExponent(double viewHeight) {
    wchar_t plain[kExponentCapacity];
    // A view height of 0.002 gives log10(1000), so "3.0" is raised and the line reads as ten to
    // that power.
    wsse::FormatInto(plain, kExponentCapacity, L"%.1f", {std::log10(2 / viewHeight)});
    std::wstring raised;
    for (const wchar_t* p = plain; *p; ++p) raised += Superscript(*p);
    return raised;
}

std::wstring RouteName(const char* name) {
    if (!name) return {};
    std::wstring wide = wsse::Utf8ToWide(name);
    if (wide.size() >= kRouteNameCapacity) wide.resize(kRouteNameCapacity - 1);
    return wide;
}

// Relies on the style name keys following SmoothName in the order of the colour styles: style 1
// reads ContourName.
const wchar_t* LongStyleName(int32_t colorStyle) {
    if (colorStyle < 0 || colorStyle >= kColorStyleCount) return L"Unknown";
    return GetContentText(SmoothName + colorStyle);
}

int SpeedPercent(double frameSeconds, double zoomFactor) {
    // Adding 0.5 before the cast rounds a share to the nearest percent: 0.996 becomes 100.1, then
    // 100.
    return static_cast<int>(FrameSpeedShare(zoomFactor, frameSeconds) * 100 + 0.5);
}

}  // namespace

const wchar_t* ShortStyleName(int32_t colorStyle) {
    static constexpr const wchar_t* kNames[kColorStyleCount] = {L"Smooth", L"Contour", L"Stripe", L"TIA",
                                                                 L"Classic"};
    return colorStyle >= 0 && colorStyle < kColorStyleCount ? kNames[colorStyle] : L"Unknown";
}

int FormatStatusText(wchar_t* buffer, int capacity, double fps, const RenderParams& view, double frameSeconds,
                     double zoomFactor) {
    // Both strings stay in locals because the formatting call is handed pointers into them.
    std::wstring exponent = ZoomExponent(view.viewHeight);
    std::wstring name = RouteName(view.routeName);
    // The arguments must keep the order and types of the placeholders in every language's
    // StatusFormat.
    const int written = wsse::FormatInto(buffer, capacity, GetContentText(StatusFormat),
                                         {exponent.c_str(), fps, SpeedPercent(frameSeconds, zoomFactor),
                                          LongStyleName(view.colorStyle), view.routeIndex, name.c_str()});
    // A line that was already cut gets no addition. Otherwise the dive part starts on the
    // terminator and may use only the remaining capacity.
    if (written < 0 || view.diveId == 0) return written;
    // A dive under way says so at the end of the line.
    const int added = wsse::FormatInto(buffer + written, capacity - written, L" | %s", {GetContentText(DeepDiveStatus)});
    return added < 0 ? -1 : written + added;
}

int GetScreenshotName(wchar_t* buffer, int capacity, const RenderParams& view) {
    return wsse::FormatInto(buffer, capacity, L"Orbelle_screenshot_%s_%d",
                            {ShortStyleName(view.colorStyle), view.maxIterations});
}

}  // namespace fractal
