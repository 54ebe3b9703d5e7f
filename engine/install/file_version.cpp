/*
 * Compares versions as tuples of references, so an earlier field outweighs the later ones: 1.10.0
 * follows 1.9.5.
 */
#include "engine/install/file_version.h"

#include <tuple>

namespace wsse {

int CompareVersions(const FileVersion& a, const FileVersion& b) {
    auto key = [](const FileVersion& v) { return std::tie(v.major, v.minor, v.build); };
    if (key(a) < key(b)) return -1;
    return key(b) < key(a) ? 1 : 0;
}

}  // namespace wsse
