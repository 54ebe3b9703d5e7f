#!/usr/bin/env bash
# A completed frame in the module's window is the renderer's picture of the
# view its log names, within one level per channel (outside the set's
# interior, where the background shows); --style changes the palette. On
# 16-bit and 30-bit displays the window shows the same picture within the
# steps of the display's channels.
source "$(dirname "$0")/lib.sh"

# The held view's line from the log: the last one, after the hold has begun.
held_view() { grep '^frame=' "$TEST_TMP/module.log" | tail -1; }
field() { sed -E "s/.* $1=([^ ]+).*/\1/" <<<"$2"; }

match_held_frame() {  # style, levels allowed per channel (R,G,B), what the display is
  local style=$1 allowed=$2 display=$3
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
  python3 "$LINUX_TESTS/pixels_match.py" "$TEST_TMP/shown.rgb" "$TEST_TMP/render.rgb" "$allowed" ||
    fail "--style $style on a $display display: the window does not show the rendered frame of $view"
  pass "--style $style on a $display display: the window shows orbelle-render's picture of the held view"
}

# 5-6-5 bits: red and blue in steps of about 8 levels, green of about 4; 10 bits a channel: exact within one.
for display in "24-bit:640x400x24:3 5:1,1,1" "16-bit:640x400x16:3:6,4,6" "30-bit:640x400x30:3:1,1,1"; do
  IFS=: read -r name size styles allowed <<<"$display"
  start_display "$size"
  make_test_window 320 180
  id=$WINDOW_ID
  for style in $styles; do match_held_frame "$style" "$allowed" "$name"; done
  stop_display
done

# The exterior of the set in the two renders: its mean colour is the palette's.
exterior_colour() {
  convert "$1" -depth 8 rgb:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
pixels = [data[i:i + 3] for i in range(0, len(data), 3) if data[i:i + 3] != b"\0\0\0"]
print(" ".join(str(sum(p[c] for p in pixels) // len(pixels)) for c in range(3)))'
}
read -r r3 g3 b3 <<<"$(exterior_colour "$TEST_TMP/render3.png")"
read -r r5 g5 b5 <<<"$(exterior_colour "$TEST_TMP/render5.png")"
distance=$(awk -v a="$r3 $g3 $b3" -v b="$r5 $g5 $b5" 'BEGIN { split(a, x); split(b, y); for (i = 1; i <= 3; ++i) d += (x[i] - y[i]) ^ 2; print int(sqrt(d)) }')
[ "$distance" -gt 20 ] || fail "styles 3 and 5 colour alike: mean exterior colours $r3,$g3,$b3 and $r5,$g5,$b5"
pass "--style changes the palette (mean exterior colours $r3,$g3,$b3 and $r5,$g5,$b5)"
