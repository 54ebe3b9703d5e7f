#pragma once
#include "engine/win32/run/window.h"

namespace wsse {

// The child window inside the Display control panel's little monitor picture.
// Destroying the parent destroys it, which ends the preview's message loop.
class PreviewWindow : public Window {
public:
    ~PreviewWindow() override { DestroyWindowAndClass(); }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace wsse
