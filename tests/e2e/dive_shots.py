#!/usr/bin/env python3
"""dive_shots.py FOLDER VIEWLOG DEPTH: names the screenshots in FOLDER whose
frame the view log lists (by the hash of their pixels, as the screen saver
writes it with /viewlog:) at a view height below DEPTH, one per line: the
picture's path, a tab, and the log's line for it."""
import pathlib
import re
import subprocess
import sys

FNV_OFFSET, FNV_PRIME, MASK = 0xcbf29ce484222325, 0x100000001b3, (1 << 64) - 1


def pixel_hash(png):
    """FNV-1a over blue, green, red of each pixel, as the screen saver hashes its canvas."""
    rgb = subprocess.run(["convert", str(png), "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    h = FNV_OFFSET
    for i in range(0, len(rgb), 3):
        for byte in (rgb[i + 2], rgb[i + 1], rgb[i]):
            h = ((h ^ byte) * FNV_PRIME) & MASK
    return f"{h:016x}"


folder, log, depth = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), float(sys.argv[3])
lines = {}
for line in log.read_text().splitlines():
    m = re.search(r" pixels=([0-9a-f]{16})", line)
    height = re.search(r" height=(\S+)", line)
    if m and height and float(height.group(1)) < depth:
        lines[m.group(1)] = line
for png in sorted(folder.glob("fractal_*.png")):
    try:
        line = lines.get(pixel_hash(png))
    except subprocess.CalledProcessError:
        continue  # still being written
    if line:
        print(f"{png}\t{line}")
