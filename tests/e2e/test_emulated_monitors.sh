#!/usr/bin/env bash
# /emu:3 lays out three monitors side by side on one screen: the widest renders
# in a window titled "Screen Saver", the others mirror it. Only Escape ends it.
source "$E2E_LIB"
shared_display

scr_start /emu:3
sleep 3.5
windows=$(mapped_windows | sort)
# 800x600 screen: height 270 scaled to fit 760 pixels, three shapes 16:9, 4:3, 7:3.
for expected in "14 232 241 136" "271 232 181 136" "468 232 317 136"; do
  grep -qx "$expected" <<<"$windows" || fail "no window at '$expected'; windows: $(tr '\n' ';' <<<"$windows")"
done
id=$(wait_for_window "Screen Saver" 5) || fail "no window titled 'Screen Saver'"
[ "$(xwininfo -id "$id" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')" = 317x136 ] ||
  fail "the rendering window is not the 7:3 one"
pass "three emulated monitors, the 7:3 one renders"

mouse_to 100 100
mouse_to 500 400
xdotool click 1
xdotool key a
sleep 0.5
scr_alive || fail "mouse, click or an ordinary key ended an emulated run"
scr_escape_and_expect_exit
pass "only Escape ends it"
expect_no_scr_process
