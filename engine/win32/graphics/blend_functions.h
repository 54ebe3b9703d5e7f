#pragma once
#include <windows.h>

namespace wsse {

// GDI's blending copies, which live in msimg32.dll (loaded from the system
// folder only, see system_library.h). Without the DLL they draw nothing and
// answer false.
BOOL AlphaBlendCopy(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
BOOL TransparentCopy(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, UINT transparentColour);

}  // namespace wsse
