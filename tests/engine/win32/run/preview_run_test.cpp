#include "engine/win32/run/run_preview.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/win32/system/handle.h"
#include "tests/engine/win32/null_content.h"

namespace wsse {
namespace {

constexpr wchar_t kPreviewClass[] = L"WSSEPreviewWnd";

// Everything the preview run did to the content and its preview object.
struct PreviewLog {
    struct Step {
        char call;  // 'U' for Update, 'R' for Render
        double dt;
    };
    std::vector<Step> steps;
    std::vector<SIZE> drawSizes;
    int created = 0;
    int destroyed = 0;
    int createdWidth = -1;
    int createdHeight = -1;
    bool createdForceCpu = false;
    DWORD renderStallMs = 0;  // the second Render blocks this long, as a busy system would

    int Updates() const {
        int n = 0;
        for (const Step& step : steps) n += step.call == 'U';
        return n;
    }
};

class CountingPreview : public IPreviewContent {
public:
    explicit CountingPreview(PreviewLog& log) : log_(log) {}
    ~CountingPreview() override { ++log_.destroyed; }
    void Initialize(int, int, bool) override {}
    void Update(double dt) override { log_.steps.push_back({'U', dt}); }
    void Render() override {
        log_.steps.push_back({'R', 0});
        if (++renders_ == 2 && log_.renderStallMs) Sleep(log_.renderStallMs);
    }
    void Draw(HDC, int width, int height) override { log_.drawSizes.push_back({width, height}); }

private:
    PreviewLog& log_;
    int renders_ = 0;
};

// A content whose only live operation is the preview factory.
class PreviewOnlyContent : public testing_support::NullContent {
public:
    PreviewOnlyContent(PreviewLog& log, bool offersPreview) : log_(log), offersPreview_(offersPreview) {}

    std::unique_ptr<IPreviewContent>& CreatePreviewContent(std::unique_ptr<IPreviewContent>& out, int width,
                                                           int height, bool forceCpu) override {
        log_.createdWidth = width;
        log_.createdHeight = height;
        log_.createdForceCpu = forceCpu;
        if (offersPreview_) {
            out = std::make_unique<CountingPreview>(log_);
            ++log_.created;
        }
        return out;
    }


private:
    PreviewLog& log_;
    bool offersPreview_;
};

// A child window as the parent saw it just before it went away.
struct ChildSeen {
    std::wstring className;
    RECT rect;  // in the parent's client coordinates
};

// The Display control panel's monitor picture, played in-process: a visible
// popup whose client area is exactly the given size. Its own timer polls until
// the preview has ticked enough, then records the children and destroys itself,
// as the control panel does when the user moves on. (Its id is not 1: the
// preview loop takes any timer 1 of the thread for its own tick.) The preview loop pumps this thread, so the timer
// is dispatched from inside the run under test.
class TestParent {
public:
    static constexpr UINT_PTR kCloseTimer = 77;
    static constexpr ULONGLONG kCloseLimitMs = 10000;

    TestParent(int width, int height, const PreviewLog& log, int updatesBeforeClose)
        : log_(&log), updatesBeforeClose_(updatesBeforeClose) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        RegisterClassExW(&wc);
        window_.Reset(CreateWindowExW(0, kClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                      wc.hInstance, nullptr));
        hwnd_ = window_.Get();
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        started_ = GetTickCount64();
        pollTimer_.emplace(hwnd_, kCloseTimer, 50);
    }
    ~TestParent() {
        pollTimer_.reset();
        window_.Reset();
        UnregisterClassW(kClass, GetModuleHandleW(nullptr));
    }
    TestParent(const TestParent&) = delete;
    TestParent& operator=(const TestParent&) = delete;

    HWND Get() const { return hwnd_; }
    const std::vector<ChildSeen>& Children() const { return children_; }
    bool ClosedByLimit() const { return closedByLimit_; }

private:
    static constexpr wchar_t kClass[] = L"PreviewRunTestParent";

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<TestParent*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_TIMER && wParam == kCloseTimer) {
            self->OnPoll();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    void OnPoll() {
        const bool limit = GetTickCount64() - started_ > kCloseLimitMs;
        if (log_->Updates() < updatesBeforeClose_ && !limit) return;
        closedByLimit_ = limit;
        pollTimer_.reset();
        EnumChildWindows(hwnd_, RecordChild, reinterpret_cast<LPARAM>(this));
        window_.Reset();
    }

    static BOOL CALLBACK RecordChild(HWND child, LPARAM self) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        ChildSeen seen{name, {}};
        GetWindowRect(child, &seen.rect);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&seen.rect), 2);
        reinterpret_cast<TestParent*>(self)->children_.push_back(seen);
        return TRUE;
    }

    UniqueWindow window_;
    HWND hwnd_ = nullptr;  // kept after the window is gone, for the checks that it is
    std::optional<TimerScope> pollTimer_;
    const PreviewLog* log_ = nullptr;
    int updatesBeforeClose_ = 0;
    ULONGLONG started_ = 0;
    bool closedByLimit_ = false;
    std::vector<ChildSeen> children_;
};

// The Update/Render sequence without the paints in between.
std::string CallOrder(const PreviewLog& log) {
    std::string order;
    for (const auto& step : log.steps) order += step.call;
    return order;
}

bool PreviewClassRegistered() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return GetClassInfoExW(GetModuleHandleW(nullptr), kPreviewClass, &wc) != FALSE;
}

int RunPreview(HWND parent, IScreenSaverContent& content, bool forceCpu = false) {
    return RunPreviewWindow(GetModuleHandleW(nullptr), parent, &content, forceCpu);
}

TEST(PreviewRun, AnimatesAChildFillingTheParentUntilTheParentIsDestroyed) {
    PreviewLog log;
    PreviewOnlyContent content(log, true);
    TestParent parent(200, 150, log, 3);

    ASSERT_EQ(RunPreview(parent.Get(), content, true), 0);

    ASSERT_FALSE(parent.ClosedByLimit()) << "the preview never ticked twice";
    EXPECT_FALSE(IsWindow(parent.Get()));
    EXPECT_EQ(log.created, 1);
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_EQ(log.createdWidth, 200);
    EXPECT_EQ(log.createdHeight, 150);
    EXPECT_TRUE(log.createdForceCpu);

    // The first picture comes before any tick; then one Update(dt) + Render per tick.
    const std::string order = CallOrder(log);
    ASSERT_GE(order.size(), 6u);
    std::string pairs;
    for (size_t i = 0; i < order.size() / 2; ++i) pairs += "UR";
    EXPECT_EQ(order, pairs);
    EXPECT_EQ(log.steps[0].dt, 0.0);
    for (size_t i = 2; i < log.steps.size(); i += 2) {
        EXPECT_GT(log.steps[i].dt, 0.0) << "tick " << i / 2;
        EXPECT_LE(log.steps[i].dt, 1.0) << "tick " << i / 2;
    }

    // Paints hand the preview the window's own size.
    ASSERT_FALSE(log.drawSizes.empty());
    for (const SIZE& size : log.drawSizes) {
        EXPECT_EQ(size.cx, 200);
        EXPECT_EQ(size.cy, 150);
    }

    ASSERT_EQ(parent.Children().size(), 1u);
    const ChildSeen& child = parent.Children()[0];
    EXPECT_EQ(child.className, kPreviewClass);
    EXPECT_EQ(child.rect.left, 0);
    EXPECT_EQ(child.rect.top, 0);
    EXPECT_EQ(child.rect.right, 200);
    EXPECT_EQ(child.rect.bottom, 150);

    EXPECT_FALSE(PreviewClassRegistered()) << "the window class outlived the run";
}

TEST(PreviewRun, ALateTickAdvancesTheAnimationByOneSecondAtMost) {
    PreviewLog log;
    log.renderStallMs = 1600;  // the first tick's Render holds the thread past two periods
    PreviewOnlyContent content(log, true);
    TestParent parent(200, 150, log, 3);

    ASSERT_EQ(RunPreview(parent.Get(), content), 0);

    ASSERT_FALSE(parent.ClosedByLimit());
    ASSERT_GE(log.steps.size(), 6u);
    EXPECT_EQ(log.steps[4].call, 'U');
    EXPECT_EQ(log.steps[4].dt, 1.0);
    EXPECT_EQ(log.destroyed, 1);
}

TEST(PreviewRun, AParentWithoutAClientAreaGetsAPreviewOfTheFallbackSize) {
    PreviewLog log;
    PreviewOnlyContent content(log, true);
    TestParent parent(0, 0, log, 2);

    ASSERT_EQ(RunPreview(parent.Get(), content), 0);

    EXPECT_EQ(log.createdWidth, 152);
    EXPECT_EQ(log.createdHeight, 112);
    EXPECT_EQ(log.destroyed, 1);
    // The window itself keeps the parent's (empty) size.
    ASSERT_EQ(parent.Children().size(), 1u);
    const RECT& rect = parent.Children()[0].rect;
    EXPECT_EQ(rect.right - rect.left, 0);
    EXPECT_EQ(rect.bottom - rect.top, 0);
}

TEST(PreviewRun, AContentWithoutPreviewEndsAtOnceAndLeavesNothingBehind) {
    PreviewLog log;
    PreviewOnlyContent content(log, false);
    TestParent parent(200, 150, log, 1000);

    const ULONGLONG start = GetTickCount64();
    ASSERT_EQ(RunPreview(parent.Get(), content), 0);

    // A loop would run until the parent gives up waiting (10 s).
    EXPECT_LT(GetTickCount64() - start, 2000u) << "a message loop ran";
    EXPECT_EQ(log.createdWidth, 200);
    EXPECT_TRUE(IsWindow(parent.Get()));
    EXPECT_EQ(FindWindowExW(parent.Get(), nullptr, kPreviewClass, nullptr), nullptr) << "the child window stayed";
    EXPECT_FALSE(PreviewClassRegistered());
    // Taking the window down must not leave a quit message for the caller's next loop.
    MSG msg{};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A dead handle: a window created and destroyed again.
HWND DestroyedWindow() {
    UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    return window.Get();  // destroyed as its owner goes
}

TEST(PreviewRun, AMissingOrDeadParentFailsWithoutMakingAPreview) {
    const struct {
        const char* name;
        HWND parent;
    } cases[] = {{"no handle", nullptr}, {"destroyed window", DestroyedWindow()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewLog log;
        PreviewOnlyContent content(log, true);
        EXPECT_EQ(RunPreview(c.parent, content), 1);
        EXPECT_EQ(log.created, 0);
        EXPECT_EQ(log.createdWidth, -1);
        EXPECT_FALSE(PreviewClassRegistered());
    }
}

}  // namespace
}  // namespace wsse
