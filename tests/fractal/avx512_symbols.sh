#!/usr/bin/env bash
# The AVX-512 kernel file may define no code that other files could share: an
# inline function emitted there (compiled for AVX-512) could be the copy the
# linker keeps for every caller, and stop an AVX2 processor on an unknown
# instruction. Its only global code symbol is its entry point; data is fine.
# Usage: avx512_symbols.sh OBJECT...   (the objects of the core library, as
# arguments or as one CMake list)
set -euo pipefail
object=$(printf '%s\n' "$@" | tr ';' '\n' | grep '/kernel_avx512\.cpp\.o$') || {
  echo "no kernel_avx512.cpp object among the arguments" >&2
  exit 1
}
code=$(nm --defined-only "$object" | awk '$2 ~ /^[TWi]$/ { print $3 }')
if [ "$code" != "_ZN7fractal6kernel16IterateRowAvx512ERKNS0_14SampleRowSetupEiRKNS0_13SampleOutputsEd" ]; then
  echo "kernel_avx512.cpp defines code beyond its entry point:" >&2
  echo "$code" | c++filt >&2
  exit 1
fi
