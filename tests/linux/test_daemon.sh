#!/usr/bin/env bash
# The real XScreenSaver daemon starts "orbelle --root" as its only module:
# -activate shows the zoom, -deactivate ends the module within a second.
# What the overlay says is test_overlay.sh's to prove, on a still picture.
source "$(dirname "$0")/lib.sh"

start_display 1280x720
start_daemon_and_activate
module_pid=$(wait_for_modules 1) || exit 1
wait_for_picture "$TEST_TMP/first.png" 60
wait_for_change "$TEST_TMP/first.png" "$TEST_TMP/second.png" 30
kill -0 "$module_pid" 2>/dev/null || fail "the module ended while active"
pass "activated, the module zooms (mean $(mean_of "$TEST_TMP/first.png"), then $SHARE of the pixels changed)"

start=$(date +%s%N)
as_user xscreensaver-command -deactivate >/dev/null || fail "-deactivate was refused"
# Ended, even if the daemon has not reaped it yet (a zombie).
running() { local state; state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]; }
while running "$module_pid"; do
  [ $(($(date +%s%N) - start)) -lt 3000000000 ] || fail "the module still runs 3 s after -deactivate"
  sleep 0.01
done
took=$((($(date +%s%N) - start) / 1000000))
[ "$took" -le 1000 ] || fail "the module took $took ms to end after -deactivate"
pass "deactivated, the module ended after $took ms"
as_user xscreensaver-command -exit >/dev/null 2>&1

# On displays of 16 and 30 bits the daemon shows the zoom too.
for depth in 16 30; do
  stop_display
  start_display "1280x720x$depth"
  : >"$TEST_TMP/daemon.log"
  start_daemon_and_activate
  module_pid=$(wait_for_modules 1) || exit 1
  wait_for_picture "$TEST_TMP/deep$depth.png" 60
  kill -0 "$module_pid" 2>/dev/null || fail "$depth-bit display: the module ended while active"
  pass "$depth-bit display: the daemon shows the zoom (mean $(mean_of "$TEST_TMP/deep$depth.png"))"
  as_user xscreensaver-command -exit >/dev/null 2>&1
done
