#!/usr/bin/env bash
# Screenshot mode writes a numbered series of PNG pictures of the rendered frames
# into the given folder and ends by itself once the seventh route has begun.
source "$E2E_LIB"
own_display -screen 0 160x120x24

folder="$E2E_TMP/shots with blank"
mkdir -p "$folder"
scr_start_typed "/s /route:21 /screenshot:1:\"$(win_path "$folder")\""
scr_wait 240
[ "$SCR_CODE" = 0 ] || fail "screenshot mode did not end by itself with 0 (got $SCR_CODE)"

count=$(ls "$folder" | wc -l)
[ "$count" -ge 3 ] || fail "only $count pictures written"
for i in 0 1 2; do
  file=$(printf '%s/fractal_%04d.png' "$folder" "$i")
  [ -f "$file" ] || fail "missing $(basename "$file")"
  size=$(identify -format '%m %wx%h' "$file") || fail "$(basename "$file") is not a picture"
  [ "$size" = "PNG 160x120" ] || fail "$(basename "$file") is $size, expected PNG 160x120"
done
ls "$folder" | grep -qv '^fractal_[0-9]\{4,\}\.png$' && fail "unexpected files: $(ls "$folder")"
awk -v b="$(mean_brightness "$folder/fractal_0001.png")" 'BEGIN { exit !(b > 0.02) }' || fail "pictures are black"
pass "$count pictures fractal_0000.png ... of 160x120, run ended by itself"
expect_no_scr_process
