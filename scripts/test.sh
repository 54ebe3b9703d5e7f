#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the portable
# core natively (plain, AddressSanitizer+UBSan, ThreadSanitizer) and the Windows
# build under wine on a private virtual display, end-to-end tests included, and
# the release package built from a clean clone, and the XScreenSaver module on
# private Xvfb displays (with the real daemon).
#   scripts/test.sh                       every suite (what CI runs)
#   scripts/test.sh native windows        only these (any of native asan tsan fuzz windows release linux)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
suites=("$@")
((${#suites[@]})) || suites=(native asan tsan fuzz windows release linux)
for suite in "${suites[@]}"; do
  case $suite in native|asan|tsan|fuzz|windows|release|linux) ;; *) echo "unknown suite: $suite (native asan tsan fuzz windows release linux)" >&2; exit 2 ;; esac
done

"$root/scripts/deps.sh" || exit 1
for suite in "${suites[@]}"; do
  case $suite in
    fuzz|release) ;;  # those build their own
    linux) { "$root/scripts/build.sh" native && "$root/scripts/build.sh" asan; } || exit 1 ;;  # the module, and it under ASan
    *) "$root/scripts/build.sh" "$suite" || exit 1 ;;
  esac
done

source "$root/scripts/wine-session.sh"
# The virtual display and this prefix's wine processes go whatever way the run ends.
trap 'wine_session_down >/dev/null 2>&1 || true' EXIT
trap 'exit 130' INT TERM

failed=()
run_ctest() {   # label, build dir
  echo "=== $1"
  ctest --test-dir "$root/build/$2" --output-on-failure --timeout 600 || failed+=("$1")
}
for suite in "${suites[@]}"; do
  case $suite in
    native) run_ctest "native tests" native ;;
    asan) ASAN_OPTIONS=detect_leaks=1 run_ctest "AddressSanitizer + UBSan" asan ;;
    tsan) TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp" run_ctest "ThreadSanitizer" tsan ;;
    fuzz)
      echo "=== fuzzing (libFuzzer, AddressSanitizer + UBSan)"
      "$root/scripts/fuzz.sh" 30 || failed+=("fuzzing") ;;
    windows)
      if wine_session_up -screen 0 800x600x24; then
        # Every run starts from the stored defaults.
        wine reg delete 'HKCU\Software\Orbelle' /f >/dev/null 2>&1 || true
        # The first suites make windows from one program after another in this session.
        keep_desktop_alive "$root/build/windows/desktop_keeper.exe" || true
        run_ctest "windows tests under wine" windows
        wine_session_down
      else
        failed+=("wine session")
      fi ;;
    linux)
      echo "=== XScreenSaver module (private Xvfb displays)"
      bash "$root/tests/linux/run.sh" "$root/build/native" || failed+=("XScreenSaver module") ;;
    release)
      echo "=== release package"
      bash "$root/tests/release/test_release.sh" || failed+=("release package") ;;
  esac
done

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All test suites passed."
