#!/usr/bin/env bash
# Under AddressSanitizer, UBSan and LeakSanitizer a minute's run of the module
# and its SIGTERM report nothing.
source "$(dirname "$0")/lib.sh"

asan_build=${ORBELLE_ASAN_BUILD:-$ORBELLE_BUILD/../asan}
[ -x "$asan_build/orbelle" ] || fail "no sanitizer build of the module in $asan_build (scripts/build.sh asan)"
ORBELLE=$asan_build/orbelle
export ASAN_OPTIONS=detect_leaks=1:exitcode=23
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=23

start_display 640x360
start_module --route 28 --verbose
sleep 60
kill -0 "$MODULE_PID" 2>/dev/null || fail "the module ended early: $(head -20 "$TEST_TMP/module.err")"
stop_module_within 5000
grep -qE 'Sanitizer|runtime error' "$TEST_TMP/module.err" && fail "the sanitizers report: $(head -30 "$TEST_TMP/module.err")"
pass "a minute under the sanitizers and its SIGTERM: nothing reported"
