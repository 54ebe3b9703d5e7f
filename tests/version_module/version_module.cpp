// A stand-in for another build of the screen saver: it only carries a version resource
// (version_module.rc) and ends at once.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
