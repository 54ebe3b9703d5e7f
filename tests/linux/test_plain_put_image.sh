#!/usr/bin/env bash
# Without MIT-SHM (as on a remote display) the frames go by plain XPutImage.
source "$(dirname "$0")/lib.sh"

start_display 640x360 -extension MIT-SHM
start_module --root --route 28 --no-info --no-clock --verbose
wait_for_frames 30 3
grep -q '^presenting with XPutImage' "$TEST_TMP/module.log" || fail "did not fall back: $(head -2 "$TEST_TMP/module.log")"
sleep 0.5
import -window root "$TEST_TMP/root.png"
awk -v m="$(mean_of "$TEST_TMP/root.png")" 'BEGIN { exit !(m > 0.03) }' || fail "the screen stays black"
stop_module_within 2000
pass "without MIT-SHM the picture arrives by XPutImage"
