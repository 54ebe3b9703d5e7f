#!/usr/bin/env python3
"""Checks that includes between the folders of engine/ and fractal/ run one way.

LAYERS below is the order, lowest first: a file may include its own folder and
the folders listed before its own, never one listed after it. So the engine sits
below the content, the kernel below the rows, the rows below the flight and the
content, and each platform folder above the portable code it serves. Two more
rules hold whatever the order says:
  - the portable core never includes a platform folder (win32/, x11/);
  - a platform folder never includes the other platform's;
and every include names its file from the source root ("fractal/kernel/kernel.h"),
so no path relative to the including file can slip past the check.

Usage: include_layers.py <source root>     exit 0 when every include runs down
"""
import pathlib
import re
import sys

LAYERS = [
    # the engine's portable folders
    "engine/text",        # texts, languages, UTF-8, formatting
    "engine/settings",    # the settings store interface and the engine's settings
    "engine/pixels",      # pixel views and formats
    "engine/files",       # owned C files
    "engine/install",     # install, uninstall, elevation, file versions
    "engine/update",      # the release feed
    "engine/dialog",      # dialog layout and template, contrast
    "engine/overlay",     # overlay and clock geometry, system information
    "engine/run",         # command line, pacing, input, monitors, stop signal
    # the engine's platform folders
    "engine/x11",
    "engine/win32/system",
    "engine/win32/graphics",
    "engine/win32/config",
    "engine/win32/overlay",
    "engine/win32/dialog",
    "engine/win32/install",
    "engine/win32/run",
    "engine/win32",       # its entry point, ScreenSaverEngine
    # the content
    "fractal/frame",      # the frame parameters and colour styles
    "fractal/simd",       # vector widths and their dispatch
    "fractal/shading",    # colour tables, palettes, smooth count, row shading
    "fractal/kernel",     # the iteration kernel
    "fractal/deep",       # perturbation past the limit of doubles
    "fractal/deep/mpfr",
    "fractal/compose",    # composition, fades, backdrops
    "fractal/render",     # rows and the worker pool's frames
    "fractal/flight",     # navigator, routes, target search
    "fractal/dive",       # deep dives: the search in the background, the rows past doubles
    "fractal/content",    # the content as a whole: settings, texts, the flight's frames
    "fractal/win32",
]
PLATFORMS = ("win32", "x11")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def platform_of(folder):
    parts = folder.split("/")
    return next((p for p in PLATFORMS if p in parts), None)


def problems_in(root, path):
    folder = path.parent.relative_to(root).as_posix()
    if folder not in LAYERS:
        yield f"{path.relative_to(root)}: its folder {folder}/ is not in the layer order"
        return
    rank = LAYERS.index(folder)
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        bracket, name = match.groups()
        where = f"{path.relative_to(root)}:{number}: {name}"
        if bracket == '"' and not name.startswith(("engine/", "fractal/")):
            yield f"{where}: not named from the source root"
            continue
        if not name.startswith(("engine/", "fractal/")):
            continue  # a system or library header
        target = pathlib.PurePosixPath(name).parent.as_posix()
        if target not in LAYERS:
            yield f"{where}: {target}/ is not in the layer order"
        elif LAYERS.index(target) > rank:
            yield f"{where}: runs up from {folder}/ to {target}/"
        elif platform_of(target) and platform_of(target) != platform_of(folder):
            yield f"{where}: {folder}/ may not include the platform folder {target}/"


def main():
    root = pathlib.Path(sys.argv[1])
    sources = sorted(p for top in ("engine", "fractal") for p in (root / top).rglob("*")
                     if p.suffix in (".h", ".cpp"))
    problems = [problem for path in sources for problem in problems_in(root, path)]
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layer order")
        return 1
    print(f"{len(sources)} files of engine/ and fractal/ include only down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
