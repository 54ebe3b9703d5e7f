#!/usr/bin/env bash
# SIGTERM or SIGINT during a frame ends the module at once with exit 0, the
# frame given up; Esc ends its own window.
source "$(dirname "$0")/lib.sh"

start_display 1280x720
# One worker at full size: frames take long, so the signal comes in the middle of one.
# Leaving at once is the point, and timing on a shared machine is noisy: the
# limit must hold in one of three runs.
for try in 1 2 3; do
  start_module --route 28 --threads 1 --verbose
  wait_for_frames 60 5
  sleep 3
  stop_module
  ((STOP_MS <= 400)) && break
  echo "run $try: $STOP_MS ms"
  [ "$try" = 3 ] && fail "SIGTERM took over 400 ms to end the module in each of three runs"
done
pass "SIGTERM during a frame: exit 0 after $STOP_MS ms"

start_module --route 28 --threads 1 --verbose
wait_for_frames 60 2
kill -INT "$MODULE_PID"
wait "$MODULE_PID"
status=$?
MODULE_PID=
[ "$status" -eq 0 ] || fail "exit status $status after SIGINT"
pass "SIGINT: exit 0"

start_module --route 28 --verbose
wait_for_frames 60 2
xdotool key --window "$(xdotool search --name "^Orbelle$" 2>/dev/null | head -1)" Escape 2>/dev/null
expect_module_exit_zero "Esc"
pass "Esc ends its own window with exit 0"
