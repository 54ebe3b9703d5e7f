#!/usr/bin/env bash
# The information lines name the processor, the memory and the route flown;
# the clock shows the time. The flight is held at its first moment, still
# faded in to black, so that only the overlay and the clock show.
source "$(dirname "$0")/lib.sh"

start_display 1280x720
black_picture=(--route 28 --hold-after 0.000001 --verbose)

# The lines the module says it drew last (it logs them when they change), and
# whether the picture shows them: text at a fifth of white on black is
# stretched, inverted and read, give or take a misread glyph.
last_overlay_lines() { sed -n 's/^overlay: //p' "$TEST_TMP/module.log" | tail -n 3; }
expect_overlay_shown() {  # picture
  convert "$1" -crop 900x70+0+0 +repage -colorspace Gray -normalize -resize 300% -negate "$TEST_TMP/text.png"
  tesseract "$TEST_TMP/text.png" - 2>/dev/null >"$TEST_TMP/text.txt"
  mapfile -t lines < <(last_overlay_lines)
  [ "${#lines[@]}" = 3 ] || fail "the module logged ${#lines[@]} overlay lines: $(cat "$TEST_TMP/module.log")"
  python3 "$LINUX_TESTS/../support/ocr_shows.py" "$TEST_TMP/text.txt" "${lines[@]}" ||
    fail "the picture does not show the lines drawn; OCR read: $(cat "$TEST_TMP/text.txt")"
}

start_module --root "${black_picture[@]}" --no-clock
wait_for_frames 30 1
sleep 1.5  # the processor usage is first measured after a second
import -window root "$TEST_TMP/overlay.png"
stop_module_within 2000
expect_overlay_shown "$TEST_TMP/overlay.png"
mapfile -t lines < <(last_overlay_lines)
[[ ${lines[0]} =~ ^CPU:\ .*\([0-9]+%\ in\ use\)\ \|\ RAM:\ [0-9]+\ GB$ ]] || fail "processor line drawn: ${lines[0]}"
[[ ${lines[1]} =~ ^GPU:\ .*\ \|\ 1280.720$ ]] || fail "adapter line drawn: ${lines[1]}"
[[ ${lines[2]} == *"Path: 28 (Seahorse Valley)"* ]] || fail "status line drawn: ${lines[2]}"
pass "the overlay shows: ${lines[*]}"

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
expect_overlay_shown "$TEST_TMP/german.png"
[[ $(last_overlay_lines | tail -n 1) == *"Pfad: 28 ("* ]] || fail "LANG=de_DE: no German status line: $(last_overlay_lines)"
pass "LANG=de_DE.UTF-8 gives the German texts"

# Korean: the words come from fonts that have the script, not as boxes. OCR of
# Hangul is fuzzy (a lone syllable least of all), so two thirds of the words of
# two syllables or more in the lines drawn must be read.
LANG=ko_KR.UTF-8 start_module --root "${black_picture[@]}" --no-clock --style 4
wait_for_frames 30 1
sleep 1
import -window root "$TEST_TMP/korean.png"
stop_module_within 2000
convert "$TEST_TMP/korean.png" -crop 900x70+0+0 +repage -colorspace Gray -normalize -resize 300% -negate "$TEST_TMP/text.png"
tesseract "$TEST_TMP/text.png" - -l kor+eng 2>/dev/null >"$TEST_TMP/korean.txt"
mapfile -t lines < <(last_overlay_lines)
read -r found total < <(python3 - "$TEST_TMP/korean.txt" "${lines[@]}" <<'PY'
import re, sys
seen = open(sys.argv[1], encoding="utf-8").read()
words = {w for line in sys.argv[2:] for w in re.findall(r"[\uac00-\ud7a3]{2,}", line)}
print(sum(w in seen for w in words), len(words))
PY
)
((total >= 5)) || fail "LANG=ko_KR: only $total Korean words in the lines drawn: ${lines[*]}"
((found * 3 >= total * 2)) || fail "LANG=ko_KR: OCR reads $found of $total Korean words; it read: $(cat "$TEST_TMP/korean.txt")"
pass "LANG=ko_KR.UTF-8: OCR reads $found of the $total Korean words drawn"
