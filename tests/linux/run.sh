#!/usr/bin/env bash
# Runs the XScreenSaver module's end-to-end tests, each on a private Xvfb.
# Usage: tests/linux/run.sh <native build folder> [test name...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
export ORBELLE_BUILD=$(cd "${1:?native build folder}" && pwd)
shift
tests=("$@")
((${#tests[@]})) || tests=($(cd "$here" && ls test_*.sh))
failed=()
for t in "${tests[@]}"; do
  echo "--- $t"
  bash "$here/${t%.sh}.sh" || failed+=("$t")
done
if ((${#failed[@]})); then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all ${#tests[@]} module tests passed"
