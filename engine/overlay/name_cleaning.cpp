/*
 * Shortens hardware names by cutting listed marks and words and then tidying the spaces left
 * behind. The CPU and GPU cleaners run the marks first, then their own word list; the PCI cleaner
 * first picks the bracketed product name and cuts marks only. Each word is searched for in what
 * the previous removals left, so the order of the lists can matter.
 */
#include "engine/overlay/name_cleaning.h"

#include <algorithm>

namespace wsse {

namespace {

// The words are ASCII (the marks have no case), so ASCII folding is exact and
// does not depend on the C library's locale.
wchar_t FoldCase(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// from may equal the text's length, which finds nothing, but must not exceed it.
size_t FindFolded(const std::wstring& text, std::wstring_view word, size_t from) {
    auto at = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), word.begin(), word.end(),
                          [](wchar_t a, wchar_t b) { return FoldCase(a) == FoldCase(b); });
    return at == text.end() ? std::wstring::npos : static_cast<size_t>(at - text.begin());
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

template <class Words>
std::wstring RemoveWords(std::wstring name, const Words& words) {
    for (std::wstring_view word : words) name = RemoveWord(name, word);
    return name;
}

constexpr std::wstring_view kMarks[] = {L"(R)", L"(TM)", L"(C)", L"\u00AE", L"\u2122"};
constexpr std::wstring_view kCpuWords[] = {L"Processor", L"CPU", L"with Radeon Graphics", L"with Radeon Vega Graphics"};
constexpr std::wstring_view kGpuWords[] = {L"NVIDIA", L"AMD", L"Intel", L"Microsoft", L"Graphics"};

}  // namespace

std::wstring TrimName(std::wstring_view name) {
    size_t first = 0;
    size_t last = name.size();
    while (first < last && IsBlank(name[first])) ++first;
    while (last > first && IsBlank(name[last - 1])) --last;
    return std::wstring(name.substr(first, last - first));
}

std::wstring RemoveWord(std::wstring_view name, std::wstring_view word) {
    std::wstring text(name);
    // An empty word would match at every position without shortening the text, and the loop below
    // would not end.
    if (word.empty()) return TrimName(text);
    // The search resumes at the same index because the erased text's successor has moved there. A
    // word that forms across the cut is not found: removing "CPU" from "CPCPUU" leaves "CPU".
    for (size_t at = FindFolded(text, word, 0); at != std::wstring::npos; at = FindFolded(text, word, at)) {
        size_t length = word.size();
        if (at + length < text.size() && text[at + length] == L' ') ++length;
        text.erase(at, length);
    }
    return TrimName(text);
}

std::wstring SqueezeSpaces(std::wstring_view name) {
    std::wstring text;
    text.reserve(name.size());
    for (wchar_t c : name) {
        // Only spaces are squeezed; a tab inside the name stays and separates two runs.
        if (c == L' ' && !text.empty() && text.back() == L' ') continue;
        text += c;
    }
    return TrimName(text);
}

std::wstring CleanCpuName(std::wstring_view name) {
    // "Intel(R) CPU 920" becomes "IntelCPU 920" and then "Intel920", since each removal takes the
    // space after it.
    return SqueezeSpaces(RemoveWords(RemoveWords(std::wstring(name), kMarks), kCpuWords));
}

std::wstring CleanGpuName(std::wstring_view name) {
    return SqueezeSpaces(RemoveWords(RemoveWords(std::wstring(name), kMarks), kGpuWords));
}

std::wstring CleanPciDeviceName(std::wstring_view name) {
    std::wstring_view shown = name;
    const size_t close = name.rfind(L']');
    // Looks backwards from the last closing bracket for its opening one. Without a closing
    // bracket, close is already npos and serves as "not found" for open too.
    const size_t open = close == std::wstring_view::npos ? close : name.rfind(L'[', close);
    // Blank brackets are ignored, so the whole name is shown rather than nothing.
    if (open != std::wstring_view::npos && !TrimName(name.substr(open + 1, close - open - 1)).empty()) {
        shown = name.substr(open + 1, close - open - 1);
    }
    return SqueezeSpaces(RemoveWords(std::wstring(shown), kMarks));
}

}  // namespace wsse
