#!/usr/bin/env bash
# The loop's figures reach the overlay: a probe runs the real full-screen loop
# over a stand-in content that keeps a worker busy per frame and names a route
# in its status line. Its composed canvas holds 0 % processor use before the
# first one-second sample and a measured figure after it, and shows the status
# line: the probe reports the lines each picture holds, and OCR finds them there.
# (On a machine so loaded that the first composition comes after a second, only
# the later figure is checked.)
source "$E2E_LIB"
shared_display
: "${HELPER_OVERLAY_PROBE:?}"

early="$E2E_TMP/early.png"
late="$E2E_TMP/late.png"
code=0
timeout 60 wine "$HELPER_OVERLAY_PROBE" figures "$(win_path "$early")" "$(win_path "$late")" </dev/null >"$E2E_TMP/probe.log" 2>&1 || code=$?
[ "$code" = 0 ] || fail "the probe run ended with $code"

read_canvas() {
  convert "$1" -crop 800x80+0+0 +repage -colorspace Gray -level 0,25% -negate -resize 300% "$E2E_TMP/ocr.png"
  tesseract "$E2E_TMP/ocr.png" - --psm 6 2>/dev/null
}
# The figures come from the lines the probe says each picture holds; OCR only
# proves that those lines are on the picture.
lines_of() { sed -n "s/^$1 line: //p" "$E2E_TMP/probe.log" | tr -d '\r'; }
usage_of() { sed -nE 's/^CPU:.*\(([0-9]+)% in use\).*/\1/p' <<<"$1" | head -n1; }

[ -n "${E2E_KEEP:-}" ] && cp "$early" "$late" "$E2E_KEEP"/
for picture in early late; do
  mapfile -t lines < <(lines_of "$picture")
  [ "${#lines[@]}" = 4 ] || fail "the probe names ${#lines[@]} overlay lines for the $picture picture: $(cat "$E2E_TMP/probe.log")"
  [ "${lines[2]}" = 'Route Probe at zoom 4321' ] || fail "the status line drawn is '${lines[2]}'"
  read_canvas "$E2E_TMP/$picture.png" >"$E2E_TMP/$picture.txt"
  ocr_shows "$E2E_TMP/$picture.txt" "${lines[@]}" ||
    fail "the $picture picture does not show the lines drawn; OCR read: $(cat "$E2E_TMP/$picture.txt")"
done
first=$(usage_of "$(lines_of early | head -n1)")
later=$(usage_of "$(lines_of late | head -n1)")
[ -n "$first" ] && [ -n "$later" ] || fail "no processor figure in the lines drawn: $(cat "$E2E_TMP/probe.log")"
early_seconds=$(sed -nE 's/^early at ([0-9.]+) s.*/\1/p' "$E2E_TMP/probe.log")
[ -n "$early_seconds" ] || fail "the probe did not say when it composed the early picture"
if awk -v s="$early_seconds" 'BEGIN { exit !(s < 0.9) }'; then
  [ "$first" = 0 ] || fail "the first processor figure is '$first', expected 0 before any sample"
fi
[ "$later" != 0 ] || fail "the processor figure did not change from 0: $(lines_of late | head -n1)"
pass "status line shown; processor use $first % at the start, $later % while the worker runs"

# Screenshots: the timed pictures of a series hold the frame alone, taken right
# after it was collected; an F2 picture holds what was last painted, overlay and clock included.
folder="$E2E_TMP/series"
mkdir -p "$folder"
profile=$(winepath -u "$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')")
f2_folder="$profile/Probe/screenshot"
rm -f "$f2_folder"/probe_f2_*.png
wine "$HELPER_OVERLAY_PROBE" series "$(win_path "$folder")" </dev/null >/dev/null 2>&1 &
SCR_PID=$!
sleep 2
for i in 1 2 3; do xdotool key F2; sleep 0.3; done
scr_wait 30
[ "$SCR_CODE" = 0 ] || fail "the screenshot run did not end by itself with 0 (got $SCR_CODE)"
count=$(ls "$folder" | wc -l)
[ "$count" -ge 2 ] || fail "only $count timed pictures"
for picture in "$folder"/*.png; do
  level=$(convert "$picture" -colorspace Gray -format '%[fx:maxima]' info:)
  [ "$level" = 0 ] || fail "$(basename "$picture") holds more than the black frame (brightest $level)"
done
# An F2 right after a collected frame holds that frame alone, so one of three must show the rest.
composed=
for f2_picture in "$f2_folder"/probe_f2_*.png; do
  [ -f "$f2_picture" ] || fail "F2 wrote no picture"
  f2_text=$(read_canvas "$f2_picture")
  grep -q 'CPU:' <<<"$f2_text" || continue
  convert "$f2_picture" -crop 800x520+0+80 +repage -colorspace Gray -format '%[fx:maxima]' info: |
    awk '{ exit !($1 > 0.05) }' || fail "$(basename "$f2_picture") has the overlay but no clock"
  composed=$f2_picture
done
[ -n "$composed" ] || fail "no F2 picture holds the overlay; OCR of the last read: $f2_text"
pass "$count timed pictures hold the frame alone; the F2 picture holds overlay and clock"
