#pragma once
#include <cstdio>
#include <memory>

namespace wsse {

// A C stdio stream closed by its owner. Where the result of closing matters
// (a file just written), close it explicitly with std::fclose(file.release()).
struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueCFile = std::unique_ptr<std::FILE, CFileCloser>;

}  // namespace wsse
