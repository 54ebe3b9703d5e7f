#pragma once
#include <cstdint>

#include "engine/pixels/pixel_view.h"

namespace wsse {

// A content that draws into plain pixels, for a front end without GDI (the
// XScreenSaver module). The same frame cycle as IScreenSaverContent: frames
// render asynchronously, the loop polls, collects and draws. Times are
// seconds on the loop's clock, passed in. All calls come from one thread;
// none of them blocks except AbandonFrame, for at most one row per worker.
class IPixelContent {
public:
    virtual ~IPixelContent() = default;

    // (Re)starts at a render size: new workers, the flight kept.
    virtual void Resize(int32_t width, int32_t height) = 0;
    virtual void StartFrame(double now) = 0;
    virtual bool IsFrameReady() = 0;
    virtual void FinishFrame(double now) = 0;
    // Gives up the frame in flight; the shown frame stays the last completed one.
    virtual void AbandonFrame() = 0;
    virtual void Update(double elapsedSeconds) = 0;
    // Composes the current picture into target (the render size).
    virtual void Draw(const PixelView& target) = 0;
    virtual float GetFadeLevel() const = 0;
    virtual bool CanApplyFade() const = 0;
    // The status line of the information overlay; at most capacity - 1 characters and a terminator.
    virtual void FormatStatusText(wchar_t* buffer, int capacity, double fps) const = 0;
};

}  // namespace wsse
