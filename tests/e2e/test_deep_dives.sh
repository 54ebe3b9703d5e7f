#!/usr/bin/env bash
# With deep dives on (/deep), a route that ends dives on toward a minibrot,
# past the limit of doubles. On three routes, screenshot mode's pictures of
# frames deeper than 1e-20 are orbelle-render's pictures of the views that the
# view log (/viewlog:) gives for them, centres with every digit: the same
# pixels within a level per channel, where doubles alone would show blocks.
source "$E2E_LIB"
: "${ORBELLE_NATIVE_RENDER:?}"
if [ ! -x "$ORBELLE_NATIVE_RENDER" ]; then
  echo "skipped: no Linux build of orbelle-render at $ORBELLE_NATIVE_RENDER (scripts/build.sh native)"
  exit 77
fi
own_display -screen 0 160x120x24
depth=1e-20
field() { sed -E "s/.* $1=([^ ]+).*/\1/" <<<"$2"; }

# Runs the route until two screenshots past the depth are in, at most 150 s.
dive_shots() {  # route
  local folder=$E2E_TMP/shots$1 log=$E2E_TMP/views$1.log
  mkdir -p "$folder"
  scr_start /s /deep "/route:$1" "/screenshot:1:$(win_path "$folder")" "/viewlog:$(win_path "$log")"
  for _ in $(seq 75); do
    sleep 2
    scr_alive || fail "route $1: the screen saver ended by itself: $(tail -3 "$E2E_TMP/scr.log")"
    [ -f "$log" ] && python3 "$E2E_ROOT/tests/e2e/dive_shots.py" "$folder" "$log" "$depth" >"$E2E_TMP/deep$1.txt"
    [ "$(wc -l <"$E2E_TMP/deep$1.txt" 2>/dev/null || echo 0)" -ge 2 ] && break
  done
  xdotool key Escape
  scr_wait 5
  [ "$SCR_CODE" = 0 ] || fail "route $1: Escape did not end the run with 0 (got $SCR_CODE)"
  grep -q ' dive=' "$log" || fail "route $1 did not dive; its last view: $(tail -1 "$log")"
  [ "$(wc -l <"$E2E_TMP/deep$1.txt")" -ge 2 ] ||
    fail "route $1: no two screenshots past $depth within 150 s; the deepest view: $(grep -o 'height=[^ ]*' "$log" | sort -t= -k2 -g | head -1)"
}

# A screenshot is orbelle-render's picture of its logged view.
match_render() {  # route, picture, log line
  local route=$1 shot=$2 view=$3
  "$ORBELLE_NATIVE_RENDER" --center "$(field center "$view")" --height "$(field height "$view")" \
    --iterations "$(field iterations "$view")" --style "$(field style "$view")" --hue "$(field hue "$view")" \
    --phase "$(field phase "$view")" --size 160x120 --out "$E2E_TMP/render.png" </dev/null >/dev/null 2>"$E2E_TMP/render.err" ||
    fail "orbelle-render failed for: $view: $(tail -2 "$E2E_TMP/render.err")"
  convert "$shot" -depth 8 "rgb:$E2E_TMP/shot.rgb"
  convert "$E2E_TMP/render.png" -depth 8 "rgb:$E2E_TMP/render.rgb"
  result=$(python3 "$E2E_ROOT/tests/linux/pixels_match.py" "$E2E_TMP/shot.rgb" "$E2E_TMP/render.rgb") ||
    fail "route $route: $(basename "$shot") is not orbelle-render's picture of $view: $result"
  colours=$(convert "$shot" -format '%k' info:)
  ((colours > 1)) || fail "route $route: $(basename "$shot") is one flat colour"
  pass "route $route, height $(field height "$view"): $(basename "$shot") is orbelle-render's picture ($result; $colours colours)"
}

for route in 19 27 29; do
  dive_shots "$route"
  while IFS=$'\t' read -r shot view; do match_render "$route" "$shot" "$view"; done <"$E2E_TMP/deep$route.txt"
done
expect_no_scr_process
