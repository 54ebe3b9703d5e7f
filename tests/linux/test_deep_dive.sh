#!/usr/bin/env bash
# With --deep, route 27 ends in a dive past the limit of doubles: held below
# 1e-20, the module's window shows orbelle-render's picture of the view its
# log names (the centre with every digit), and under the real daemon the
# module started with --deep dives as deep. The flight steps by frames
# (--frame-step), so the depth comes within a minute on any machine.
source "$(dirname "$0")/lib.sh"

depth=1e-20
field() { sed -E "s/.* $1=([^ ]+).*/\1/" <<<"$2"; }
# The last logged view below the depth, in the log $1.
deep_view() { awk -v d="$depth" '/ dive=/ { h = $0; sub(/.* height=/, "", h); sub(/ .*/, "", h); if (h + 0 < d + 0) v = $0 } END { print v }' "$1"; }
# Waits up to $2 seconds for the log $1 to name a view below the depth.
wait_for_depth() {
  for _ in $(seq $(($2 * 2))); do
    [ -n "$(deep_view "$1")" ] && return 0
    sleep 0.5
  done
  fail "no view below $depth within $2 s; the last: $(grep '^frame=' "$1" | tail -1 | cut -c1-240)"
}
dive=(--deep --route 27 --seed 7 --frame-step 10 --no-info --no-clock --verbose --hold-below "$depth")

start_display 640x400x24
make_test_window 160 90
start_module --window-id "$WINDOW_ID" "${dive[@]}"
wait_for_depth "$TEST_TMP/module.log" 150
sleep 2  # held still: the window shows the held frame
view=$(deep_view "$TEST_TMP/module.log")
import -window "$WINDOW_ID" "$TEST_TMP/shown.png"
stop_module_within 2000
"$ORBELLE_BUILD/orbelle-render" --center "$(field center "$view")" --height "$(field height "$view")" \
  --iterations "$(field iterations "$view")" --style "$(field style "$view")" --hue "$(field hue "$view")" \
  --phase "$(field phase "$view")" --size 160x90 --out "$TEST_TMP/render.png" 2>"$TEST_TMP/render.err" ||
  fail "orbelle-render failed for: $view: $(tail -2 "$TEST_TMP/render.err")"
convert "$TEST_TMP/shown.png" -depth 8 "rgb:$TEST_TMP/shown.rgb"
convert "$TEST_TMP/render.png" -depth 8 "rgb:$TEST_TMP/render.rgb"
result=$(python3 "$LINUX_TESTS/pixels_match.py" "$TEST_TMP/shown.rgb" "$TEST_TMP/render.rgb") ||
  fail "the window does not show orbelle-render's picture of $view: $result"
colours=$(convert "$TEST_TMP/shown.png" -format '%k' info:)
((colours > 1)) || fail "the held picture is one flat colour"
pass "held at height $(field height "$view"), the window shows orbelle-render's picture ($result; $colours colours)"
stop_display

# Under the daemon, on a small screen so that the deep frames stay quick.
start_display 320x180x24
start_daemon_and_activate "${dive[@]}"
wait_for_modules 1 >/dev/null || exit 1
wait_for_depth "$TEST_TMP/daemon.log" 150
wait_for_picture "$TEST_TMP/daemon.png" 10
pass "under the daemon, --deep dives to height $(field height "$(deep_view "$TEST_TMP/daemon.log")") (mean $(mean_of "$TEST_TMP/daemon.png"))"
as_user xscreensaver-command -exit >/dev/null 2>&1
