#!/usr/bin/env bash
# The real XScreenSaver daemon starts "orbelle --root" as its only module:
# -activate shows the zoom, -deactivate ends the module within a second.
# What the overlay says is test_overlay.sh's to prove, on a still picture.
source "$(dirname "$0")/lib.sh"

start_display 1280x720
start_daemon_and_activate
module_pid=$(wait_for_modules 1) || exit 1
sleep 4
import -window root "$TEST_TMP/first.png"
sleep 1
import -window root "$TEST_TMP/second.png"
kill -0 "$module_pid" 2>/dev/null || fail "the module ended while active"
awk -v m="$(mean_of "$TEST_TMP/first.png")" 'BEGIN { exit !(m > 0.03) }' || fail "the screen is black"
share=$(difference_share "$TEST_TMP/first.png" "$TEST_TMP/second.png")
awk -v s="$share" 'BEGIN { exit !(s > 0.05) }' || fail "the picture stands still (share of differing pixels $share)"
pass "activated, the module zooms (mean $(mean_of "$TEST_TMP/first.png"), $share of the pixels changed in a second)"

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
  sleep 4
  import -window root "$TEST_TMP/deep$depth.png"
  kill -0 "$module_pid" 2>/dev/null || fail "$depth-bit display: the module ended while active"
  awk -v m="$(mean_of "$TEST_TMP/deep$depth.png")" 'BEGIN { exit !(m > 0.03) }' || fail "$depth-bit display: the screen is black"
  pass "$depth-bit display: the daemon shows the zoom (mean $(mean_of "$TEST_TMP/deep$depth.png"))"
  as_user xscreensaver-command -exit >/dev/null 2>&1
done
