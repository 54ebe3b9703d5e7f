#pragma once
#include <cstdint>

namespace wsse {

// The first three numbers of a file's version (the fourth is not used).
struct FileVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
};

// Orders versions by major, then minor, then build number: negative, zero or positive.
int CompareVersions(const FileVersion& a, const FileVersion& b);

inline bool IsNewerVersion(const FileVersion& candidate, const FileVersion& reference) {
    return CompareVersions(candidate, reference) > 0;
}

}  // namespace wsse
