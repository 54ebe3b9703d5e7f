#!/usr/bin/env python3
"""clock_digits.py PICTURE.gray WIDTH HEIGHT: reads the time off the module's
seven-segment clock in a raw 8-bit grey picture whose content is black, so
that only the clock shows: unlit segments faint, lit ones brighter. Prints
HHMM; exit status 1 when no clock is found."""
import sys

SEGMENTS = {  # bit 0 top, 1 upper right, 2 lower right, 3 bottom, 4 lower left, 5 upper left, 6 middle
    63: 0, 6: 1, 91: 2, 79: 3, 102: 4, 109: 5, 125: 6, 7: 7, 127: 8, 111: 9}

data = open(sys.argv[1], "rb").read()
width, height = int(sys.argv[2]), int(sys.argv[3])
at = lambda x, y: data[y * width + x]
FACE, LIT = 3, 20  # unlit segments end near 6, lit ones near 38

columns = [x for x in range(width) if any(at(x, y) > FACE for y in range(0, height, 2))]
rows = [y for y in range(height) if any(at(x, y) > FACE for x in range(0, width, 2))]
if not columns or not rows:
    sys.exit("no clock")
# Runs of columns: four digits and the colon between the second and third.
runs, start = [], columns[0]
for a, b in zip(columns, columns[1:] + [None]):
    if b != a + 1:
        runs.append((start, a))
        start = b
if len(runs) != 5:
    sys.exit(f"expected 4 digits and a colon, found {len(runs)} column runs: {runs}")
top, bottom = rows[0], rows[-1]
h = bottom - top


def digit(x0, x1):
    w = x1 - x0
    probes = [((x0 + x1) // 2, top + h * 0.05), (x1 - w * 0.08, top + h * 0.27), (x1 - w * 0.08, top + h * 0.73),
              ((x0 + x1) // 2, bottom - h * 0.05), (x0 + w * 0.08, top + h * 0.73), (x0 + w * 0.08, top + h * 0.27),
              ((x0 + x1) // 2, top + h * 0.5)]
    mask = sum(1 << i for i, (x, y) in enumerate(probes) if at(int(x), int(y)) > LIT)
    if mask not in SEGMENTS:
        sys.exit(f"segments {mask} are no digit")
    return SEGMENTS[mask]


print("".join(str(digit(*runs[i])) for i in (0, 1, 3, 4)))
