#!/usr/bin/env bash
# The screen saver gets out of the way at once, also in the middle of a slow frame
# (1920x1080, the stripe style on route 28 after half a minute of flight, where a
# frame on this machine's one render worker takes up to seconds): F1 brings up the
# settings dialog without waiting for the frame, and a mouse move takes the
# picture off the screen and ends the process without waiting for it either.
# Prints what it measured; the limits leave room for a busy machine.
source "$E2E_LIB"
own_display -screen 0 1920x1080x24

settings_shown() { [ -n "$(xdotool search --onlyvisible --name '^Orbelle Settings$' 2>/dev/null)" ]; }

# One run: F1 and Cancel, then a mouse move. Fails the test on what is wrong in
# any run; returns 1 with the reason in $SLOW when it was only too slow.
leave_once() {
  mouse_to 960 540
  scr_start /s /style:2 /route:28
  wait_for_mapped_window 20 || fail "no full-screen window"
  sleep 30

  xdotool key F1
  dialog_ms=$(ms_until 3000 settings_shown) || fail "F1 showed no settings dialog within 3 s"
  xdotool key Escape  # Cancel: the run goes on with a new frame
  sleep 5
  scr_alive || fail "cancelling the dialog ended the run"
  no_mapped_window && fail "the picture did not come back after the dialog"

  leave_by_mouse 980 560 1400 900  # the first move after the dialog only sets the origin
  echo "measured: settings dialog after ${dialog_ms} ms, window off the screen after ${UNMAP_MS} ms, process ended after ${EXIT_MS} ms"
  SLOW=$LEAVE_SLOW
  ((dialog_ms <= 1000)) || SLOW="the settings dialog took ${dialog_ms} ms"
  [ -z "$SLOW" ]
}

# Timing on a shared machine is noisy: the limits must hold in one of three runs.
for try in 1 2 3; do
  leave_once && break
  echo "run $try: $SLOW"
  [ "$try" = 3 ] && fail "$SLOW, in each of three runs"
done
pass "F1 and a mouse move get the screen saver out of the way at once"
