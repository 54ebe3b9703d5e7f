#!/usr/bin/env bash
# On two screens of different sizes the larger renders full screen and the
# smaller shows a mirror window; both end together.
source "$E2E_LIB"
own_display -extension RANDR +xinerama -screen 0 1024x768x24 -screen 1 640x480x24

scr_start /s
sleep 4
windows=$(mapped_windows | sort)
grep -qx "0 0 1024 768" <<<"$windows" || fail "no full-screen window on the larger screen: $(tr '\n' ';' <<<"$windows")"
grep -qx "0 0 640 480" <<<"$windows" || fail "no mirror window on the smaller screen: $(tr '\n' ';' <<<"$windows")"
pass "full-screen window 1024x768 and mirror window 640x480"
scr_escape_and_expect_exit
sleep 0.5
mapped_windows | grep -q . && fail "windows left after the run: $(mapped_windows | tr '\n' ';')"
pass "both windows end together"
expect_no_scr_process
