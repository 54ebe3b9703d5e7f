/*
 * Implements the whole content interface with fixed answers, so a test can hand it to engine code
 * and override what it needs. It keeps no state, so its methods can be called in any order and any
 * number of times.
 */
#pragma once
#include <windows.h>

#include <memory>

#include "engine/win32/config/content.h"

namespace wsse::testing_support {

// A content that does nothing and has nothing: a test derives from it and
// overrides only the operations it looks at.
class NullContent : public IScreenSaverContent {
public:
    void Initialize(int, int, bool) override {}
    // The render size equals the size asked for, so no scaling comes in.
    void GetRenderSize(int w, int h, int& rw, int& rh) override { rw = w, rh = h; }
    bool UsesReducedResolution() override { return false; }
    void StartFrame() override {}
    // A frame counts as finished at once, so a caller that waits for one does not hang.
    bool IsFrameReady() override { return true; }
    void FinishFrame() override {}
    bool IsRendering() override { return false; }
    // There is neither a DC nor a canvas; a test of code that needs one must override these two.
    HDC GetCanvasDC() override { return nullptr; }
    Canvas* GetCanvas() override { return nullptr; }
    void Draw(HDC, int, int) override {}
    void Update(double) override {}
    float GetFadeLevel() override { return 0; }
    bool IsFadingOut() override { return false; }
    bool ReservedFlag() override { return false; }
    int GetCompletedCycles() override { return 0; }
    bool CanApplyFade() override { return false; }
    void ApplyFade(float) override {}
    bool WantsContinuousRedraw() override { return false; }
    // The record is left as it came, so its values are those the caller put in.
    void GetViewInfo(ViewInfo&) override {}
    bool IsInteractive() override { return false; }
    bool HandleClick(int, int, int, int) override { return false; }
    void LoadSettings() override {}
    void SaveSettings() override {}
    int GetSettingsSignature() override { return 0; }
    bool Resize(int, int) override { return true; }
    void InitSettingsControls(HWND) override {}
    void ApplySettingsControls(HWND) override {}
    bool HandleSettingsMessage(HWND, UINT, WPARAM, LPARAM) override { return false; }
    // The name is empty with length 0. The ending zero is written only if the buffer has room for
    // it.
    int GetScreenshotName(wchar_t* buffer, int capacity) override {
        if (capacity > 0) buffer[0] = L'\0';
        return 0;
    }
    void FormatStatusText(wchar_t* buffer, int capacity, double) override {
        if (capacity > 0) buffer[0] = L'\0';
    }
    // Nothing is created: out comes back holding whatever the caller had in it.
    std::unique_ptr<IPreviewContent>& CreatePreviewContent(std::unique_ptr<IPreviewContent>& out, int, int,
                                                           bool) override {
        return out;
    }
    void AbandonFrame() override {}
    int32_t GetRenderWorkerCount() override { return 1; }
    void LimitRenderWorkers(int32_t) override {}
};

}  // namespace wsse::testing_support
