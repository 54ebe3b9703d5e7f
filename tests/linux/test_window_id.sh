#!/usr/bin/env bash
# --window-id draws into the given window only, and follows it when it is resized.
source "$(dirname "$0")/lib.sh"

start_display 800x600
make_test_window 320 180
id=$WINDOW_ID
start_module --window-id "$id" --route 28 --no-info --no-clock --verbose
wait_for_frames 30 3

# Everything but the window (at 100,100) stays the black root: the four strips around it.
outside_is_black() {   # picture, window width, window height
  local w=$2 h=$3
  for region in 100x600+0+0 "$((700 - w))x600+$((100 + w))+0" "${w}x100+100+0" "${w}x$((500 - h))+100+$((100 + h))"; do
    [ "$(mean_of "$1" "$region")" = 0 ] || fail "drawn outside the window, in $region"
  done
}

import -window root "$TEST_TMP/before.png"
awk -v m="$(mean_of "$TEST_TMP/before.png" 320x180+100+100)" 'BEGIN { exit !(m > 0.05) }' || fail "the window stays black"
outside_is_black "$TEST_TMP/before.png" 320 180
grep -q '^presenting with MIT-SHM' "$TEST_TMP/module.log" || fail "no shared memory: $(head -2 "$TEST_TMP/module.log")"
pass "draws into the 320x180 window through MIT-SHM, and nowhere else"

xdotool windowsize "$id" 480 270
frames=$(grep -c '^frame=' "$TEST_TMP/module.log")
wait_for_frames 30 $((frames + 3))
sleep 0.3
import -window root "$TEST_TMP/after.png"
# The part the window gained, right and below the old size, now shows the picture too.
awk -v m="$(mean_of "$TEST_TMP/after.png" 160x90+420+280)" 'BEGIN { exit !(m > 0.05) }' ||
  fail "the grown part of the window stays black"
outside_is_black "$TEST_TMP/after.png" 480 270
pass "follows the window to 480x270"
stop_module_within 2000

# A window this small is a preview, as the settings program's: no information
# text and no clock unless asked for (the module logs the lines it draws).
start_module --window-id "$id" --route 28 --verbose
wait_for_frames 30 3
grep -q '^overlay:' "$TEST_TMP/module.log" && fail "information text drawn into a 480-pixel preview"
stop_module_within 2000
start_module --window-id "$id" --route 28 --info --verbose
wait_for_frames 30 3
grep -q '^overlay: CPU:' "$TEST_TMP/module.log" || fail "--info drew no information text into the preview"
stop_module_within 2000
pass "a preview shows the text only when asked to"

# When the window's owner goes, taking the window with it, the module ends
# quietly with 0: the window's end is no failure.
start_module --window-id "$id" --route 28 --verbose
wait_for_frames 30 2
for pid in "${HELPER_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
expect_module_exit_zero "its window went"
[ -s "$TEST_TMP/module.err" ] && fail "it said something as its window went: $(cat "$TEST_TMP/module.err")"
pass "the window's end ends the module quietly with 0"
