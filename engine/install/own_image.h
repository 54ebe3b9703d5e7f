#pragma once
#include <string_view>

namespace wsse {

// Whether the name the system gives for this process's mapped image and the names of an
// open file are one file's name. The image's name is a native path: on Windows under the
// volume's device ("\Device\HarddiskVolume3\dir\Orbelle.scr", as the open file's
// native name is), under wine in the DOS device space ("\??\C:\dir\Orbelle.scr", which
// is the open file's DOS name "\\?\C:\dir\Orbelle.scr" behind another prefix). Names
// compare without regard to case, as the file system looks them up. Empty names never
// match.
bool ImageNameMatchesFile(std::wstring_view imageName, std::wstring_view fileNativeName,
                          std::wstring_view fileDosName);

}  // namespace wsse
