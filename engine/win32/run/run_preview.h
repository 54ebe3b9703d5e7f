#pragma once
#include <windows.h>

#include "engine/win32/config/content.h"

namespace wsse {

// The preview mode: a child window filling the parent's client area, animated
// by a 500 ms timer with one synchronous render per tick, until the parent goes
// away. 1 when the child window cannot be created (no parent, or not a window);
// 0 when the content offers no preview; otherwise the quit code (0).
int RunPreviewWindow(HINSTANCE instance, HWND parent, IScreenSaverContent* content, bool forceCpu);

}  // namespace wsse
