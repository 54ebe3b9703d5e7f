// The processor check of the XScreenSaver module. This file is built for the
// base x86-64 instruction set, and the check runs as the program's first
// initialiser (priority 101 comes before every default-priority static
// constructor, the AVX2-built ones included), so a processor without AVX2
// and FMA gets a message instead of an illegal instruction.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// write(2) rather than stdio: nothing else of the program has started yet.
__attribute__((constructor(101))) void RequireAvx2AndFma() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return;
    static const char kMessage[] = "orbelle: this processor lacks AVX2 and FMA, which Orbelle needs\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(1);
}

}  // namespace
