// orbelle: the XScreenSaver module. It draws the screen saver's flight into
// the window the daemon gives it (--root), a window given by id (the settings
// program's preview), or a window of its own, until it is sent SIGTERM.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/x11/module_options.h"
#include "engine/text/locale_language.h"
#include "engine/run/stop_signal.h"
#include "engine/x11/frame_presenter.h"
#include "engine/x11/monitor_count.h"
#include "engine/x11/module_run.h"
#include "engine/x11/overlay_font.h"
#include "engine/x11/target_window.h"
#include "engine/x11/worker_budget.h"
#include "engine/x11/x11_owners.h"
#include "engine/x11/x_error_trap.h"
#include "fractal/content/flight_content.h"
#include "fractal/deep/mpfr/dive_search.h"
#include "fractal/render/render_strategy.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "orbelle: %s\n", message.c_str());
    return code;
}

void ChooseLanguage() {
    const std::string_view locale =
        wsse::MessagesLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    wsse::SetCurrentUiLanguage(wsse::ChooseUiLanguage(std::getenv("LANGUAGE"), locale));
}

// With --root, the window the daemon names is the one to draw into, and the
// root window where it names none; without --root or --window-id, a window of
// its own, as XScreenSaver's own modules do.
wsse::WindowChoice ChooseWindow(const orbelle_x11::ModuleOptions& options, Window& given) {
    switch (options.target) {
    case orbelle_x11::Target::WindowId:
        given = options.windowId;
        return wsse::WindowChoice::Existing;
    case orbelle_x11::Target::Root:
        if (const std::optional<Window> daemon = wsse::DaemonWindow(std::getenv("XSCREENSAVER_WINDOW"))) {
            given = *daemon;
            return wsse::WindowChoice::Existing;
        }
        return wsse::WindowChoice::Root;
    case orbelle_x11::Target::OwnWindow:
        break;
    }
    return wsse::WindowChoice::Own;
}

// Under the daemon (--root) one module runs on each monitor, and they share
// the machine's pool of workers; elsewhere this module is the only one.
int32_t RenderWorkers(const orbelle_x11::ModuleOptions& options, Display* display) {
    if (options.threads > 0) return options.threads;
    const int32_t modules = options.target == orbelle_x11::Target::Root ? wsse::MonitorCount(display) : 1;
    return wsse::ModuleWorkerCount(fractal::WorkerCountFor(wsse::ProcessorsForThisProcess()), modules);
}

fractal::FlightContentSetup FlightSetupFor(const orbelle_x11::ModuleOptions& options, int32_t workers) {
    fractal::FlightContentSetup setup;
    setup.zoomSpeed = options.speed;
    setup.colorStyleMode = options.style;
    setup.forcedRoute = options.route;
    // Always seeded, so that a flight seen in the log can be flown again.
    setup.seed = options.seed ? *options.seed : static_cast<uint32_t>(std::random_device{}());
    setup.threads = workers;
    setup.holdAfterSeconds = options.holdAfter;
    setup.holdBelowHeight = options.holdBelow;
    setup.frameStepRate = options.frameStep;
    setup.viewLog = options.verbose ? stdout : nullptr;
    setup.deepDives = options.deepDives;
    setup.diveSearch = fractal::deep::SearchDive;
    return setup;
}

int RunModule(const orbelle_x11::ModuleOptions& options) {
    const wsse::FontCachesScope fontCaches;  // first: released after everything that draws text
    wsse::UniqueDisplay display(XOpenDisplay(nullptr));
    if (!display) return Fail("cannot open the display (is DISPLAY set?)", kExitFailure);
    wsse::InstallXErrorHandler();

    Window given = None;
    const wsse::WindowChoice choice = ChooseWindow(options, given);
    std::string error;
    std::optional<wsse::TargetWindow> window = wsse::TargetWindow::Open(display.get(), choice, given, error);
    if (!window) return Fail(error, kExitFailure);
    std::string why;
    if (!wsse::FramePresenter::FormatFor(display.get(), window->GetVisual(), window->Depth(), why)) {
        return Fail(why, kExitFailure);
    }

    const fractal::FlightContentSetup setup = FlightSetupFor(options, RenderWorkers(options, display.get()));
    if (options.verbose) {
        std::printf("seed=%u size=%dx%d workers=%d\n", *setup.seed, window->Width(), window->Height(), setup.threads);
        std::fflush(stdout);
    }
    fractal::FlightContent content(window->Width(), window->Height(), setup);
    const wsse::ModuleLook look{orbelle_x11::ShownInWindow(options.info, window->Width()),
                                orbelle_x11::ShownInWindow(options.clock, window->Width())};
    wsse::ModuleRun run(display.get(), *window, content, look, setup.viewLog);
    const int code = run.Run();
    return code == 0 ? 0 : Fail(run.FailureReason(), code);
}

}  // namespace

int main(int argc, char** argv) {
    wsse::CatchStopSignals();
    const orbelle_x11::ParsedOptions parsed = orbelle_x11::ParseModuleOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::fputs(orbelle_x11::ModuleUsage().c_str(), stdout);
        return 0;
    }
    if (!parsed.options) return Fail(parsed.error, kExitUsage);
    ChooseLanguage();
    try {
        return RunModule(*parsed.options);
    } catch (const std::exception& failure) {  // no memory, or no thread could be started
        return Fail(failure.what(), kExitFailure);
    }
}
