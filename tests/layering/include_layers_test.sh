#!/usr/bin/env bash
# The layer check passes on the tree, and fails on each kind of include that
# runs the wrong way, planted in a copy of the tree.
# Usage: include_layers_test.sh <source root>
set -uo pipefail
root=${1:?source root}
check=$root/tests/layering/include_layers.py
python3 "$check" "$root" || { echo "FAIL: the tree itself breaks the layer order"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# file to plant in | line planted | words the check must print
while IFS='|' read -r file line expected; do
  rm -rf "$work/tree" && mkdir "$work/tree" && cp -r "$root/engine" "$root/fractal" "$work/tree/"
  mkdir -p "$(dirname "$work/tree/$file")"
  echo "$line" >>"$work/tree/$file"
  if output=$(python3 "$check" "$work/tree"); then
    echo "FAIL: planted $line in $file, and the check passed"; failures=$((failures + 1))
  elif ! grep -qF "$expected" <<<"$output"; then
    echo "FAIL: planted $line in $file; expected \"$expected\" in:"; echo "$output"; failures=$((failures + 1))
  else
    echo "ok: $file: $line -> $expected"
  fi
done <<'CASES'
fractal/kernel/kernel.h|#include "fractal/render/render_row.h"|runs up from fractal/kernel/ to fractal/render/
fractal/render/render_row.cpp|#include <fractal/flight/routes.h>|runs up from fractal/render/ to fractal/flight/
engine/text/utf8.h|#include "fractal/frame/render_params.h"|runs up from engine/text/ to fractal/frame/
engine/run/frame_pacer.cpp|#include "engine/win32/system/handle.h"|runs up from engine/run/ to engine/win32/system/
fractal/shading/shading.cpp|#include "engine/win32/system/handle.h"|fractal/shading/ may not include the platform folder engine/win32/system/
engine/win32/run/window.cpp|#include "engine/x11/x11_owners.h"|engine/win32/run/ may not include the platform folder engine/x11/
fractal/kernel/kernel_shared.h|#include "../render/render_row.h"|not named from the source root
fractal/stray/stray.h|#pragma once|fractal/stray/ is not in the layer order
CASES
((failures == 0)) || exit 1
echo "every planted back-include was caught"
