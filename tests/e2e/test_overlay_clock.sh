#!/usr/bin/env bash
# The information overlay and the clock on the real screen of a full-screen run:
# with the fractal hidden the overlay's lines are legible at the top left once
# the faint text is contrast-stretched, and the faint seven-segment clock glides;
# ShowOverlay off leaves the F1 hint alone, ShowClock off removes the clock.
source "$E2E_LIB"
shared_display

key='HKCU\Software\Orbelle'
set_setting() { wine reg add "$key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1; }
trap 'wine reg delete "$key" /f >/dev/null 2>&1; cleanup' EXIT

# The overlay's band (text and outline) at the top, and everything below it.
top_band() { convert "$1" -crop 800x80+0+0 +repage "$2"; }
below_band() { convert "$1" -crop 800x520+0+80 +repage "$2"; }
max_level() { convert "$1" -colorspace Gray -format '%[fx:maxima]' info:; }
# Text of the top band: stretched from its faint level, enlarged, read by OCR.
read_overlay() {
  top_band "$1" "$E2E_TMP/band.png"
  convert "$E2E_TMP/band.png" -colorspace Gray -level 0,25% -negate -resize 300% "$E2E_TMP/band_ocr.png"
  tesseract "$E2E_TMP/band_ocr.png" - --psm 6 2>/dev/null
}
# Rows of the top band that hold anything brighter than black, as y values.
lit_rows() {
  top_band "$1" "$E2E_TMP/rows.png"
  convert "$E2E_TMP/rows.png" -colorspace Gray -threshold 1% -scale 1x80! -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 && $0 !~ /gray\(0\)|#000000/ { print $2 }'
}
run_and_shoot() {  # name: starts /s, takes two screenshots a second apart, ends the run
  scr_start /s
  sleep 4
  screenshot "$E2E_TMP/$1_a.png"
  sleep 1
  screenshot "$E2E_TMP/$1_b.png"
  scr_alive || fail "$1: the run ended by itself"
  scr_escape_and_expect_exit
}

set_setting ShowContent 0
set_setting ShowOverlay 1
set_setting ShowClock 1
run_and_shoot all
[ -n "${E2E_KEEP:-}" ] && cp "$E2E_TMP"/all_a.png "$E2E_KEEP"/
read_overlay "$E2E_TMP/all_a.png" >"$E2E_TMP/all_a.txt"
# The known words of the lines, give or take a misread glyph (the bold 1 of
# "F1" reads as an l now and then); the figures are the figures test's to check.
ocr_shows "$E2E_TMP/all_a.txt" 'CPU:' '% in use)' 'RAM:' 'GPU:' '800' '600' 'F1: Settings' ||
  fail "the overlay lines are not legible; OCR read: $(cat "$E2E_TMP/all_a.txt")"
pass "overlay lines legible: $(tr '\n' ' ' <"$E2E_TMP/all_a.txt")"

below_band "$E2E_TMP/all_a.png" "$E2E_TMP/clock_a.png"
below_band "$E2E_TMP/all_b.png" "$E2E_TMP/clock_b.png"
awk -v m="$(max_level "$E2E_TMP/clock_a.png")" 'BEGIN { exit !(m > 0.05 && m < 0.3) }' ||
  fail "no faint clock below the overlay (brightest level $(max_level "$E2E_TMP/clock_a.png"))"
awk -v d="$(picture_difference "$E2E_TMP/clock_a.png" "$E2E_TMP/clock_b.png")" 'BEGIN { exit !(d > 0) }' ||
  fail "the clock did not move in a second"
pass "faint clock drawn and moving"

set_setting ShowOverlay 0
run_and_shoot hint
text=$(read_overlay "$E2E_TMP/hint_a.png")
grep -Eq 'F[1lI]:' <<<"$text" || fail "the hint is missing with ShowOverlay off; OCR read: $text"
grep -Eq 'CPU|GPU|RAM' <<<"$text" && fail "hardware lines drawn with ShowOverlay off: $text"
pass "ShowOverlay off: only the hint"

set_setting ShowClock 0
run_and_shoot noclock
below_band "$E2E_TMP/noclock_a.png" "$E2E_TMP/noclock_below.png"
awk -v m="$(max_level "$E2E_TMP/noclock_below.png")" 'BEGIN { exit !(m == 0) }' ||
  fail "something is drawn below the hint with ShowClock off"
pass "ShowClock off: no clock"
expect_no_scr_process

# The settings dialog (F1) turns the clock on and off; the run goes on.
: "${HELPER_DIALOG_CLICK:?}"
show_clock_checkbox=$(dialog_control_id IDC_SHOW_CLOCK)
ok_button=1  # IDOK
toggle_clock_in_dialog() {
  xdotool key F1
  wait_for_window "Orbelle Settings" 10 >/dev/null || fail "F1 opened no settings dialog"
  wine "$HELPER_DIALOG_CLICK" "Orbelle Settings" "$show_clock_checkbox" "$ok_button" </dev/null >/dev/null 2>&1 ||
    fail "could not click the dialog's controls"
  sleep 2
  scr_alive || fail "the run ended after the dialog"
}
clock_level_now() {
  screenshot "$E2E_TMP/now.png"
  below_band "$E2E_TMP/now.png" "$E2E_TMP/now_below.png"
  max_level "$E2E_TMP/now_below.png"
}
scr_start /s
sleep 4
toggle_clock_in_dialog
awk -v m="$(clock_level_now)" 'BEGIN { exit !(m > 0.05) }' || fail "the dialog turned the clock on but none is drawn"
toggle_clock_in_dialog
awk -v m="$(clock_level_now)" 'BEGIN { exit !(m == 0) }' || fail "the dialog turned the clock off but it is still drawn"
scr_escape_and_expect_exit
pass "the settings dialog turns the clock on and off during the run"
expect_no_scr_process
