#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/install/file_version.h"
#include "engine/text/ui_language.h"

namespace wsse {

// Outcome of one update check, as the dialog receives it.
enum UpdateCheckResult : int { UpdateIsLatest = 0, UpdateIsAvailable = 1, UpdateCheckFailed = 2 };

// Bytes of the release feed's answer that are looked at; the rest is ignored.
constexpr size_t kFeedBodyLimit = 8191;

constexpr int kUpdateVersionCapacity = 32;  // UTF-16 units, terminator included
constexpr int kUpdateUrlCapacity = 512;

// The minimal reader of the release feed (not a JSON parser): the first quoted value that follows
// "name" after any blanks and colons, with \/ read as /. At most capacity - 1 bytes are copied and
// out is always terminated. False when the name is missing, the value is not a string, or it is
// empty. An escaped quote ends the value after its backslash.
bool ReadFeedField(std::string_view text, std::string_view name, char* out, size_t capacity);

// A release tag: one optional v or V, then three decimal numbers separated by dots; anything after
// the third number is ignored. False when a number is missing or does not fit 32 bits.
bool ParseReleaseTag(std::string_view tag, FileVersion& version);

// The page a user is sent to for a release: its repository's change log (the Korean one for a
// Korean UI) in place of the part from "/releases/tag/" on, or the release page itself when it has
// no such part. Only https:// addresses are kept: anything else gives the empty address, so an
// answer from the network can never make the shell open a file, a share or a program.
std::wstring ChangeLogAddress(std::string_view releasePage, UiLanguage language);

bool IsHttpsAddress(std::wstring_view address);

// What an update check concludes from the feed's answer and this module's version (none when it
// could not be read).
struct ReleaseVerdict {
    UpdateCheckResult result = UpdateCheckFailed;
    std::wstring version;  // "major.minor.build" of the release, when it is newer
    std::wstring url;      // ChangeLogAddress of the release, when it is newer
};

ReleaseVerdict JudgeRelease(std::string_view body, const std::optional<FileVersion>& moduleVersion,
                            UiLanguage language);

}  // namespace wsse
