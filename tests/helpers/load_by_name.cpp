// Loads a DLL by its bare name with the ordinary search order, which looks in the
// program's own folder first: what a planted DLL counts on. Exit code 0 when it loaded.
//   load_by_name <dll name>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    return LoadLibraryW(argv[1]) ? 0 : 1;
}
