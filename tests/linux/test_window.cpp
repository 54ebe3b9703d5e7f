// x11_test_window W H: maps a black W x H window at (100, 100), prints its id
// and keeps it until killed, as the settings program keeps its preview window.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/x11/x11_owners.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    wsse::UniqueDisplay display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "x11_test_window: cannot open display '%s'\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    Display* d = display.get();
    const int screen = DefaultScreen(d);
    wsse::OwnedWindow window(d, XCreateSimpleWindow(d, RootWindow(d, screen), 100, 100, std::atoi(argv[1]),
                                                    std::atoi(argv[2]), 0, BlackPixel(d, screen),
                                                    BlackPixel(d, screen)));
    XMapWindow(d, window.Get());
    XSync(d, False);
    std::printf("0x%lx\n", window.Get());
    std::fflush(stdout);
    for (;;) pause();
}
