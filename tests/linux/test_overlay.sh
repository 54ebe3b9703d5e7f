#!/usr/bin/env bash
# The information lines name the processor, the memory and the route flown;
# the clock shows the time. The flight is held at its first moment, still
# faded in to black, so that only the overlay and the clock show.
source "$(dirname "$0")/lib.sh"

start_display 1280x720
black_picture=(--route 28 --hold-after 0.000001 --verbose)

# Text at a fifth of white on black: stretched, inverted and read.
start_module --root "${black_picture[@]}" --no-clock
wait_for_frames 30 1
sleep 1.5  # the processor usage is first measured after a second
import -window root "$TEST_TMP/overlay.png"
stop_module_within 2000
convert "$TEST_TMP/overlay.png" -crop 900x70+0+0 +repage -colorspace Gray -normalize -resize 300% -negate "$TEST_TMP/text.png"
tesseract "$TEST_TMP/text.png" - 2>/dev/null >"$TEST_TMP/text.txt"
grep -qE 'CPU: .*\(.*%.*\) \| RAM: [0-9]+ GB' "$TEST_TMP/text.txt" || fail "no processor line in: $(cat "$TEST_TMP/text.txt")"
grep -qE 'GPU: .* \| 1280.720' "$TEST_TMP/text.txt" || fail "no adapter line in: $(cat "$TEST_TMP/text.txt")"
grep -qE 'Path: 28 \(Seahorse Valley\)' "$TEST_TMP/text.txt" || fail "route 28 not named in: $(cat "$TEST_TMP/text.txt")"
pass "the overlay reads: $(head -1 "$TEST_TMP/text.txt")"

start_module --root "${black_picture[@]}" --no-info
wait_for_frames 30 1
sleep 0.5
before=$(date +%H%M)
import -window root "$TEST_TMP/clock.png"
after=$(date +%H%M)
stop_module_within 2000
convert "$TEST_TMP/clock.png" -colorspace Gray -depth 8 "gray:$TEST_TMP/clock.gray"
shown=$(python3 "$LINUX_TESTS/clock_digits.py" "$TEST_TMP/clock.gray" 1280 720) || fail "cannot read the clock: $shown"
[ "$shown" = "$before" ] || [ "$shown" = "$after" ] || fail "the clock shows $shown at $before"
pass "the clock shows ${shown:0:2}:${shown:2}"

LANG=de_DE.UTF-8 start_module --root "${black_picture[@]}" --no-clock
wait_for_frames 30 1
sleep 1
import -window root "$TEST_TMP/german.png"
stop_module_within 2000
convert "$TEST_TMP/german.png" -crop 900x70+0+0 +repage -colorspace Gray -normalize -resize 300% -negate "$TEST_TMP/text.png"
tesseract "$TEST_TMP/text.png" - 2>/dev/null >"$TEST_TMP/text.txt"
grep -qE 'Pfad: 28' "$TEST_TMP/text.txt" || fail "LANG=de_DE: no German status line in: $(cat "$TEST_TMP/text.txt")"
pass "LANG=de_DE.UTF-8 gives the German texts"
