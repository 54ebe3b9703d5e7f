/*
 * Forwards two GDI blending copies to msimg32.dll through a table of function pointers looked up
 * at run time.
 */
#include "engine/win32/graphics/blend_functions.h"

#include "engine/win32/system/system_library.h"

namespace wsse {

namespace {

struct BlendFunctions {
    // Naming the functions only inside decltype takes their exact signatures without linking to
    // them.
    decltype(&::AlphaBlend) alphaBlend;
    decltype(&::TransparentBlt) transparentBlt;
};

const BlendFunctions* Blend() {
    return LoadSystemFunctions<BlendFunctions>(L"msimg32.dll", [](SystemModule& m, BlendFunctions& f) {
        m.Find(f.alphaBlend, "AlphaBlend").Find(f.transparentBlt, "TransparentBlt");
    });
}

}  // namespace

BOOL AlphaBlendCopy(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    const BlendFunctions* f = Blend();
    // The table is tested before the call, and && reduces the result to 0 or 1, so a missing table
    // and a failed copy look the same to the caller.
    return f && f->alphaBlend(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend);
}

BOOL TransparentCopy(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, UINT transparentColour) {
    const BlendFunctions* f = Blend();
    return f && f->transparentBlt(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                                  transparentColour);
}

}  // namespace wsse
