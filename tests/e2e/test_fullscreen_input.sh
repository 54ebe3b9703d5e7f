#!/usr/bin/env bash
# /s shows the moving zoom and ends on the first sign of a user, but not on the
# jitter of its own start: nothing ends it during the first two seconds except a
# key, and the mouse must move more than 5 pixels from where it was first seen.
source "$E2E_LIB"
shared_display

expect_running() {  # what
  sleep 0.6
  scr_alive || fail "the run ended on $1"
}

expect_exit_within_2s() {  # what
  scr_wait 2
  [ "$SCR_CODE" = 0 ] || fail "after $1: expected exit code 0 within 2 s, got $SCR_CODE"
  pass "ends with 0 on $1"
}

# The picture: not black, and moving.
mouse_to 10 10
scr_start /s
sleep 0.8
mouse_to 300 200            # inside the grace period: ignored
xdotool click 1             # also ignored
expect_running "input within the first two seconds"
sleep 3
screenshot "$E2E_TMP/a.png"
sleep 1.5
screenshot "$E2E_TMP/b.png"
brightness=$(mean_brightness "$E2E_TMP/a.png")
difference=$(picture_difference "$E2E_TMP/a.png" "$E2E_TMP/b.png")
awk -v b="$brightness" 'BEGIN { exit !(b > 0.02) }' || fail "the screen is black (mean $brightness)"
awk -v d="$difference" 'BEGIN { exit !(d > 0.002) }' || fail "the picture does not change (difference $difference)"
pass "the zoom shows (mean brightness $brightness) and moves (difference $difference)"

# Small moves after the grace period keep it running; more than 5 pixels ends it.
mouse_to 400 300            # first position seen: the origin
expect_running "the first mouse move"
mouse_to 403 304            # exactly 5 pixels away
expect_running "a move of 5 pixels"
mouse_to 406 300            # 6 pixels away
expect_exit_within_2s "a mouse move of 6 pixels"

# Keys end it at once, even inside the grace period (counted from the window's
# creation: the key goes once the window is on screen, well within two seconds).
scr_start /s
wait_for_mapped_window 10 || fail "no full-screen window"
sleep 0.3
xdotool key a
expect_exit_within_2s "a key inside the grace period"

# A click after the grace period ends it.
scr_start /s
sleep 3
xdotool click 1
expect_exit_within_2s "a click after the grace period"

# Escape.
scr_start /s
sleep 3
scr_escape_and_expect_exit
pass "ends with 0 on Escape"
expect_no_scr_process
