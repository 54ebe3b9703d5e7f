/*
 * Decides from a release feed's answer whether a newer version exists and which page to show for
 * it. JudgeRelease drives the rest: it pulls the tag out of the text, parses it into three numbers
 * and compares them with the module's version. Only for a newer release does it go on to read the
 * page address and rewrite it to the change log. The verdict starts out as failed, so each early
 * return before the comparison reports a failed check.
 */
#include "engine/update/release_feed.h"

#include <algorithm>
#include <charconv>

#include "engine/text/text_format.h"
#include "engine/text/utf8.h"

namespace wsse {

namespace {

constexpr std::string_view kReleaseTagMarker = "/releases/tag/";
constexpr size_t kTagCapacity = 64;        // bytes, terminator included
constexpr size_t kPageCapacity = 512;
constexpr size_t kConvertedPageLimit = 479;  // UTF-16 units of the page before the rewrite

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':'; }

// Reads one decimal number at text[pos], moving pos past it.
bool ReadNumber(std::string_view text, size_t& pos, uint32_t& value) {
    const char* begin = text.data() + pos;
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc()) return false;
    pos += static_cast<size_t>(end - begin);
    return true;
}

std::wstring CutToUnits(std::wstring text, size_t units) {
    if (text.size() <= units) return text;
    text.resize(units);
    // A cut between the halves of a surrogate pair would leave a lone high surrogate, so that unit
    // is dropped as well.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();  // half a pair
    return text;
}

}  // namespace

bool ReadFeedField(std::string_view text, std::string_view name, char* out, size_t capacity) {
    if (capacity == 0) return false;
    // Terminated before any search, so a caller that ignores the result still gets an empty string
    // on failure.
    out[0] = '\0';
    // Searching with both quotes keeps a name from matching inside a longer one: "name" is not
    // found in "tag_name".
    std::string quoted(1, '"');
    quoted.append(name).push_back('"');
    size_t pos = text.find(quoted);
    if (pos == std::string_view::npos) return false;
    pos += quoted.size();
    while (pos < text.size() && IsSeparator(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '"') return false;
    ++pos;
    size_t length = 0;
    while (pos < text.size() && text[pos] != '"' && length < capacity - 1) {
        // Only the escaped slash is decoded; other backslashes are copied as they stand.
        bool escapedSlash = text[pos] == '\\' && pos + 1 < text.size() && text[pos + 1] == '/';
        out[length++] = escapedSlash ? '/' : text[pos];
        pos += escapedSlash ? 2 : 1;
    }
    out[length] = '\0';
    return length > 0;
}

bool ParseReleaseTag(std::string_view tag, FileVersion& version) {
    // The prefix is optional, so v1.2.3 and 1.2.3 both give 1, 2, 3, while v1.2 fails for want of
    // a second dot.
    size_t pos = !tag.empty() && (tag[0] == 'v' || tag[0] == 'V') ? 1 : 0;
    uint32_t numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= tag.size() || tag[pos] != '.') return false;
            ++pos;
        }
        if (!ReadNumber(tag, pos, numbers[i])) return false;
    }
    // Written only once all three numbers are read; on failure the caller's version keeps its
    // value.
    version = FileVersion{numbers[0], numbers[1], numbers[2]};
    return true;
}

bool IsHttpsAddress(std::wstring_view address) {
    constexpr std::wstring_view scheme = L"https://";
    // The bare scheme with nothing after it is refused too, and the check guarantees that the loop
    // stays within the address.
    if (address.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        wchar_t c = address[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != scheme[i]) return false;
    }
    return true;
}

std::wstring ChangeLogAddress(std::string_view releasePage, UiLanguage language) {
    std::wstring page = CutToUnits(Utf8ToWide(releasePage), kConvertedPageLimit);
    std::wstring marker(kReleaseTagMarker.begin(), kReleaseTagMarker.end());
    size_t at = page.find(marker);
    if (at != std::wstring::npos) {
        // Drops the marker and the tag, so a page ending in /releases/tag/v1.2.3 ends in
        // /blob/main/CHANGELOG.md instead.
        page.resize(at);
        page += language == Korean ? L"/blob/main/CHANGELOG.ko.md" : L"/blob/main/CHANGELOG.md";
        page = CutToUnits(std::move(page), kPageCapacity - 1);
    }
    // Checked last, so the rule covers rewritten and unchanged pages alike.
    return IsHttpsAddress(page) ? page : std::wstring();
}

ReleaseVerdict JudgeRelease(std::string_view body, const std::optional<FileVersion>& moduleVersion,
                            UiLanguage language) {
    // The answer is read as the zero-terminated text of a fixed buffer.
    body = body.substr(0, std::min(body.find('\0'), kFeedBodyLimit));
    ReleaseVerdict verdict;
    char tag[kTagCapacity];
    FileVersion remote;
    if (!ReadFeedField(body, "tag_name", tag, sizeof tag) || !ParseReleaseTag(tag, remote) || !moduleVersion)
        return verdict;
    if (!IsNewerVersion(remote, *moduleVersion)) {
        verdict.result = UpdateIsLatest;
        return verdict;
    }
    char page[kPageCapacity];
    // The result can be ignored: a missing field leaves page empty, and the update is still
    // reported, with an empty address.
    ReadFeedField(body, "html_url", page, sizeof page);
    verdict.result = UpdateIsAvailable;
    verdict.version = FormatText(L"%u.%u.%u", {unsigned{remote.major}, unsigned{remote.minor}, unsigned{remote.build}});
    verdict.url = ChangeLogAddress(page, language);
    return verdict;
}

}  // namespace wsse
