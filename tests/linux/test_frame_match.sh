#!/usr/bin/env bash
# A completed frame in the module's window is the renderer's picture of the
# view its log names, within one level per channel (outside the set's
# interior, where the background shows); --style changes the palette.
source "$(dirname "$0")/lib.sh"

start_display 640x400
make_test_window 320 180
id=$WINDOW_ID

# The held view's line from the log: the last one, after the hold has begun.
held_view() { grep '^frame=' "$TEST_TMP/module.log" | tail -1; }
field() { sed -E "s/.* $1=([^ ]+).*/\1/" <<<"$2"; }

for style in 3 5; do
  start_module --window-id "$id" --route 28 --seed 7 --style "$style" --no-info --no-clock --verbose --hold-after 2.5
  sleep 5
  wait_for_frames 30 3
  view=$(held_view)
  import -window "$id" "$TEST_TMP/shown$style.png"
  sleep 0.5
  [ "$(held_view | sed 's/^frame=[0-9]* //; s/ ripple=[^ ]*//')" = "$(sed 's/^frame=[0-9]* //; s/ ripple=[^ ]*//' <<<"$view")" ] ||
    fail "the flight did not hold still: $view / $(held_view)"
  [ "$(field level "$view")" = 1 ] || fail "still fading: $view"
  [ "$(field style "$view")" = $((style - 1)) ] || fail "--style $style flew style $(field style "$view")"
  stop_module_within 2000

  center=$(field center "$view")
  "$ORBELLE_BUILD/orbelle-render" --center "$center" --height "$(field height "$view")" \
    --iterations "$(field iterations "$view")" --style "$(field style "$view")" --hue "$(field hue "$view")" \
    --phase "$(field phase "$view")" --size 320x180 --out "$TEST_TMP/render$style.png" 2>/dev/null ||
    fail "orbelle-render failed for: $view"
  convert "$TEST_TMP/shown$style.png" -depth 8 "rgb:$TEST_TMP/shown.rgb"
  convert "$TEST_TMP/render$style.png" -depth 8 "rgb:$TEST_TMP/render.rgb"
  python3 "$LINUX_TESTS/pixels_match.py" "$TEST_TMP/shown.rgb" "$TEST_TMP/render.rgb" ||
    fail "--style $style: the window does not show the rendered frame of $view"
  pass "--style $style: the window shows orbelle-render's picture of the held view"
done

share=$(difference_share "$TEST_TMP/shown3.png" "$TEST_TMP/shown5.png")
awk -v s="$share" 'BEGIN { exit !(s > 0.3) }' || fail "styles 3 and 5 look alike (share of differing pixels $share)"
pass "--style changes the palette ($share of the pixels differ)"
