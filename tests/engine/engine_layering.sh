#!/usr/bin/env bash
# The engine is generic: nothing under engine/ may include the fractal content,
# in quotes or angle brackets, from the root or by a relative path.
# Usage: engine_layering.sh <source root>
root=${1:?source root}
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([./]*/)?fractal/' "$root/engine" || true)
if [ -n "$found" ]; then
  echo "engine/ includes the content:"
  echo "$found"
  exit 1
fi
echo "engine/ includes nothing of fractal/"
