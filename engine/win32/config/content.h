#pragma once
#include <windows.h>

#include <memory>

#include "engine/win32/graphics/canvas.h"

namespace wsse {

// What the engine knows of the picture it shows: filled by GetViewInfo.
struct ViewInfo {
    double shownScale = 0;    // view height of the frame on screen
    double currentScale = 0;  // view height the navigation has reached now
    double shownCentreX = 0, shownCentreY = 0;
    double currentCentreX = 0, currentCentreY = 0;
    float aspect = 1.0f;      // render width / render height
};

// The small object behind the Display control panel's live preview.
// Slot order is fixed: destructor, Initialize, Update, Render, Draw.
class IPreviewContent {
public:
    virtual ~IPreviewContent() = default;
    virtual void Initialize(int width, int height, bool forceCpu) = 0;
    virtual void Update(double elapsedSeconds) = 0;
    virtual void Render() = 0;  // synchronous: returns with the frame in the canvas
    virtual void Draw(HDC dc, int width, int height) = 0;
};

// Everything the engine drives: the full-screen content, the settings dialog's
// section and the preview factory. All calls come from the UI thread; StartFrame,
// IsFrameReady and IsRendering never block. Slot order is fixed; operations
// added later come last.
class IScreenSaverContent {
public:
    virtual ~IScreenSaverContent() = default;
    virtual void Initialize(int width, int height, bool forceCpu) = 0;
    virtual void GetRenderSize(int windowWidth, int windowHeight, int& renderWidth, int& renderHeight) = 0;
    virtual bool UsesReducedResolution() = 0;
    virtual void StartFrame() = 0;
    virtual bool IsFrameReady() = 0;
    virtual void FinishFrame() = 0;
    virtual bool IsRendering() = 0;
    virtual HDC GetCanvasDC() = 0;
    virtual Canvas* GetCanvas() = 0;
    virtual void Draw(HDC dc, int width, int height) = 0;
    virtual void Update(double elapsedSeconds) = 0;
    virtual float GetFadeLevel() = 0;
    virtual bool IsFadingOut() = 0;
    virtual bool ReservedFlag() = 0;
    virtual int GetCompletedCycles() = 0;
    virtual bool CanApplyFade() = 0;
    virtual void ApplyFade(float level) = 0;
    virtual bool WantsContinuousRedraw() = 0;
    virtual void GetViewInfo(ViewInfo& out) = 0;
    virtual bool IsInteractive() = 0;
    virtual bool HandleClick(int x, int y, int width, int height) = 0;
    virtual void LoadSettings() = 0;
    virtual void SaveSettings() = 0;
    virtual int GetSettingsSignature() = 0;
    virtual bool Resize(int width, int height) = 0;
    virtual void InitSettingsControls(HWND dialog) = 0;
    virtual void ApplySettingsControls(HWND dialog) = 0;
    virtual bool HandleSettingsMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual int GetScreenshotName(wchar_t* buffer, int capacity) = 0;
    virtual void FormatStatusText(wchar_t* buffer, int capacity, double fps) = 0;
    virtual std::unique_ptr<IPreviewContent>& CreatePreviewContent(std::unique_ptr<IPreviewContent>& out, int width,
                                                                   int height, bool forceCpu) = 0;
    // Gives up the frame in flight without waiting for it to complete, so the
    // run can end or open the dialog at once; it returns once the content's
    // threads no longer touch the frame. The next StartFrame renders afresh.
    virtual void AbandonFrame() = 0;
    // The render workers of a full run, and how many of them render from the
    // next frame on: 1 up to that count, 0 for all. Kept across Initialize.
    virtual int32_t GetRenderWorkerCount() = 0;
    virtual void LimitRenderWorkers(int32_t count) = 0;
};

}  // namespace wsse
