#!/usr/bin/env python3
"""Whether OCR text shows the lines a program says it drew.

    ocr_shows.py OCR_TEXT_FILE LINE...

Exits 0 when every LINE stands somewhere in the OCR text within a small edit
distance (an edit for every five characters), else 1 with the lines that
were not found; either way it prints how close each line came. OCR misreads a glyph here and there ("@%" for "0%", "l"
for "1") and breaks lines where the picture moves, so the text is read as one
run of words and each line is looked for as a part of it. The figures to check
come from the program's own report; this only proves they are on the screen.
"""
import re
import sys


def normalized(text):
    return re.sub(r"\s+", " ", text).strip()


def distance_within(needle, haystack):
    """The fewest edits that turn needle into some part of haystack."""
    previous = [0] * (len(haystack) + 1)  # a match may start anywhere
    for i, wanted in enumerate(needle, 1):
        current = [i] + [0] * len(haystack)
        for j, seen in enumerate(haystack, 1):
            current[j] = min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (wanted != seen))
        previous = current
    return min(previous)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8", errors="replace") as f:
        seen = normalized(f.read())
    missing = []
    closest = []
    for line in argv[2:]:
        wanted = normalized(line)
        allowed = len(wanted) // 5
        edits = distance_within(wanted, seen)
        closest.append(f"{edits}/{allowed}")
        if edits > allowed:
            missing.append(f"'{wanted}' ({edits} edits, {allowed} allowed)")
    if missing:
        print("not shown: " + "; ".join(missing))
        return 1
    print("shown, edits per line (found/allowed): " + " ".join(closest))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
