#!/usr/bin/env bash
# Builds the Windows module (build/windows) and the native core (build/native).
# Usage: scripts/build.sh [windows|native|asan|tsan|all]   (default: all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
what=${1:-all}

configure_and_build() {   # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$root/build/$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$root/build/$dir" -j "$jobs"
}

# ";;&" goes on testing the following patterns instead of leaving the case, so
# "all" builds every directory while a single name builds just its own.
case $what in
  windows|all)
    # GMP and MPFR for Windows: built once per version, cached outside the clone.
    mp_prefix=$(ORBELLE_JOBS=$jobs "$root/scripts/mingw-mp.sh")
    configure_and_build windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DORBELLE_MINGW_MP="$mp_prefix" ;;&
  native|all)  configure_and_build native ;;&
  asan|all)    configure_and_build asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELLE_SANITIZE=address,undefined -DORBELLE_BENCH=OFF ;;&
  tsan|all)    configure_and_build tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELLE_SANITIZE=thread -DORBELLE_BENCH=OFF ;;
esac
