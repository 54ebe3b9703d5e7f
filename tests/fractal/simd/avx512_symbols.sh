#!/usr/bin/env bash
# The files built for AVX-512 may define no code that other files could
# share: an inline function emitted there (compiled for AVX-512) could be the
# copy the linker keeps for every caller, and stop an AVX2 processor on an
# unknown instruction. The kernel's and the deep rows' only global code
# symbols are their entry points (the deep rows' one per delta type); the row shading's are its entry point and the sixteen-wide
# instantiations that no other file can compile. Data is fine.
# Usage: avx512_symbols.sh OBJECT...   (the objects of the core library, as
# arguments or as one CMake list)
set -euo pipefail
objects=$(printf '%s\n' "$@" | tr ';' '\n')

# The global code symbols of the object built from $1, demangled.
code_of() {
  local object
  object=$(grep "/$1\.o\$" <<<"$objects") || {
    echo "no $1 object among the arguments" >&2
    exit 1
  }
  nm --defined-only "$object" | awk '$2 ~ /^[TWi]$/ { print $3 }' | c++filt
}

kernel=$(code_of kernel_avx512.cpp)
if [ "$kernel" != "fractal::kernel::IterateRowAvx512(fractal::kernel::SampleRowSetup const&, int, fractal::kernel::SampleOutputs const&, double)" ]; then
  echo "kernel_avx512.cpp defines code beyond its entry point:" >&2
  echo "$kernel" >&2
  exit 1
fi

lanes=$(code_of perturbation_lanes_avx512.cpp | sort)
expected="fractal::deep::IterateRowInLanesAvx512(fractal::deep::LaneRow<double> const&, fractal::kernel::SampleOutputs const&)
fractal::deep::IterateRowInLanesAvx512(fractal::deep::LaneRow<fractal::deep::FloatExp> const&, fractal::kernel::SampleOutputs const&)"
if [ "$lanes" != "$(sort <<<"$expected")" ]; then
  echo "perturbation_lanes_avx512.cpp defines code beyond its entry point:" >&2
  echo "$lanes" >&2
  exit 1
fi

shared=$(code_of shading_avx512.cpp | grep -v -e '^fractal::shading::ShadePixelsAvx512(' -e '__vector(16)' || true)
if [ -n "$shared" ]; then
  echo "shading_avx512.cpp defines code that other files may share:" >&2
  echo "$shared" >&2
  exit 1
fi
