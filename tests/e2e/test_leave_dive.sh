#!/usr/bin/env bash
# The screen saver leaves at once in the middle of a deep dive too: past the
# limit of doubles (the view log says so), where every frame renders by
# perturbation against the dive's reference orbit, a mouse move takes the
# picture off the screen and ends the process without waiting for the frame.
# Prints what it measured; the limits are the other leave-at-once test's.
source "$E2E_LIB"
own_display -screen 0 320x240x24
log=$E2E_TMP/views.log
# The deepest height the log names so far.
deepest() { awk '/ dive=/ { h = $0; sub(/.* height=/, "", h); sub(/ .*/, "", h); print h }' "$log" | sort -g | head -1; }
past_doubles() { local h; h=$(deepest); [ -n "$h" ] && awk -v h="$h" 'BEGIN { exit !(h < 1e-13) }'; }

leave_once() {
  : >"$log"
  mouse_to 160 120
  scr_start /s /deep /route:19 "/viewlog:$(win_path "$log")"
  wait_for_mapped_window 20 || fail "no full-screen window"
  for _ in $(seq 240); do past_doubles && break; sleep 0.5; done
  past_doubles || fail "the dive did not pass 1e-13 within 2 minutes; deepest: $(deepest)"
  leave_by_mouse 170 130 300 200
  echo "measured at height $(deepest): window off the screen after ${UNMAP_MS} ms, process ended after ${EXIT_MS} ms"
  SLOW=$LEAVE_SLOW
  [ -z "$SLOW" ]
}

# Timing on a shared machine is noisy: the limits must hold in one of two runs.
for try in 1 2; do
  leave_once && break
  echo "run $try: $SLOW"
  [ "$try" = 2 ] && fail "$SLOW, in each of two runs"
done
pass "a mouse move in a deep dive gets the screen saver out of the way at once"
expect_no_scr_process
