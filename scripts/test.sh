#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the portable
# core natively (plain, AddressSanitizer+UBSan, ThreadSanitizer) and the Windows
# build under wine on a private virtual display, end-to-end tests included.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" || exit 1
"$root/scripts/build.sh" all || exit 1

failed=()
run_ctest() {   # label, build dir
  echo "=== $1"
  ctest --test-dir "$root/build/$2" --output-on-failure --timeout 600 || failed+=("$1")
}
run_ctest "native tests" native
ASAN_OPTIONS=detect_leaks=1 run_ctest "AddressSanitizer + UBSan" asan
TSAN_OPTIONS=halt_on_error=1 run_ctest "ThreadSanitizer" tsan
echo "=== fuzzing (libFuzzer, AddressSanitizer + UBSan)"
"$root/scripts/fuzz.sh" 30 || failed+=("fuzzing")

source "$root/scripts/wine-session.sh"
if wine_session_up -screen 0 800x600x24; then
  # Every run starts from the stored defaults.
  wine reg delete 'HKCU\Software\Orbelle' /f >/dev/null 2>&1 || true
  run_ctest "windows tests under wine" windows
  wine_session_down
else
  failed+=("wine session")
fi

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All test suites passed."
