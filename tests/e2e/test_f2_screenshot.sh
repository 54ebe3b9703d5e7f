#!/usr/bin/env bash
# F2 saves the picture under the content's name into <profile>\Orbelle\screenshot.
source "$E2E_LIB"
shared_display

profile=$(winepath -u "$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')")
folder="$profile/Orbelle/screenshot"
rm -f "$folder"/Orbelle_screenshot_*.png

scr_start /s
sleep 4
xdotool key F2
sleep 1.5
scr_alive || fail "F2 ended the run"
scr_escape_and_expect_exit

shot=$(ls "$folder"/Orbelle_screenshot_*.png 2>/dev/null | head -n1)
[ -n "$shot" ] || fail "no Orbelle_screenshot_*.png in $folder"
[[ $(basename "$shot") =~ ^Orbelle_screenshot_(Smooth|Contour|Stripe|TIA|Classic)_[0-9]+\.png$ ]] ||
  fail "unexpected name $(basename "$shot")"
[ "$(identify -format '%m %wx%h' "$shot")" = "PNG 800x600" ] || fail "$(basename "$shot") is not an 800x600 PNG"
pass "F2 wrote $(basename "$shot")"
