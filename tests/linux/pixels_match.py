#!/usr/bin/env python3
"""pixels_match.py SHOWN.rgb RENDERED.rgb [R,G,B]: compares two raw 8-bit RGB
pictures of the same size. Pixels that are black in the rendered one are the
set's interior, where the module shows its background: they are skipped.
Every other pixel must match within the given levels per channel (one level
each unless given: a display of fewer bits rounds each channel to its own
steps). Prints the counts; exit status 0 on a match."""
import sys

allowed = [int(v) for v in sys.argv[3].split(",")] if len(sys.argv) > 3 else [1, 1, 1]

shown = open(sys.argv[1], "rb").read()
rendered = open(sys.argv[2], "rb").read()
if len(shown) != len(rendered):
    sys.exit(f"sizes differ: {len(shown)} and {len(rendered)} bytes")
compared = mismatched = 0
worst = 0
for i in range(0, len(rendered), 3):
    r = rendered[i:i + 3]
    if r == b"\0\0\0":
        continue
    compared += 1
    d = [abs(a - b) for a, b in zip(r, shown[i:i + 3])]
    worst = max(worst, max(d))
    if any(x > limit for x, limit in zip(d, allowed)):
        mismatched += 1
total = len(rendered) // 3
print(f"compared {compared} of {total} pixels, {mismatched} differ by more than {allowed} levels (worst {worst})")
sys.exit(0 if compared > total // 20 and mismatched == 0 else 1)
