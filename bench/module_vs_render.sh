#!/usr/bin/env bash
# Time per full-screen 1920x1080 frame of the XScreenSaver module against
# orbelle-render --flight, on the same route and seed with the same number of
# render workers, in one run. The module steps its flight by frames as the
# renderer does (--frame-step), so both render the same views; the frames of
# the fade-in are left out (the module renders none of them) and the two logs
# are matched by view.
# Usage: bench/module_vs_render.sh <native build folder> [frames] [route] [seed] [workers]
set -euo pipefail
build=$(cd "${1:?native build folder}" && pwd)
frames=${2:-60}
route=${3:-28}
seed=${4:-7}
workers=${5:-$(( $(nproc) * 3 / 4 > 0 ? $(nproc) * 3 / 4 : 1 ))}
fps=30
tmp=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT

# Each line of the view log stamped with the time it arrived.
stamp() { while IFS= read -r line; do printf '%s %s\n' "$(date +%s.%N)" "$line"; done; }

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" </dev/null >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$tmp/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$tmp/display")"

# The fade-in lasts about 1.1 s of flight: the renderer flies that long and the frames to time.
seconds=$(awk -v f="$frames" -v r="$fps" 'BEGIN { printf "%.3f", f / r + 1.5 }')
"$build/orbelle-render" --flight "$route" --seed "$seed" --fps "$fps" --seconds "$seconds" --size 1920x1080 \
  --threads "$workers" --verbose --out "$tmp/frames/" 2>/dev/null | stamp >"$tmp/render.log"

"$build/orbelle" --root --route "$route" --seed "$seed" --frame-step "$fps" --threads "$workers" --verbose \
  > >(stamp >"$tmp/module.log") &
module=$!
while [ "$(grep -c 'level=1 ' "$tmp/module.log" || true)" -lt $((frames + 5)) ]; do sleep 0.5; done
kill -TERM "$module"
wait "$module"

python3 - "$tmp/render.log" "$tmp/module.log" "$frames" "$workers" <<'PY'
import re, sys

def frames(path):
    out = {}
    for line in open(path):
        m = re.match(r"(\S+) frame=\d+ center=(\S+) height=(\S+) .*level=1 ", line)
        if m and (m.group(2), m.group(3)) not in out:
            out[(m.group(2), m.group(3))] = float(m.group(1))
    return out

render, module = frames(sys.argv[1]), frames(sys.argv[2])
common = sorted(set(render) & set(module), key=lambda view: render[view])[: int(sys.argv[3]) + 1]
if len(common) < 10:
    sys.exit(f"only {len(common)} views in common")
per_frame = lambda times: (times[common[-1]] - times[common[0]]) / (len(common) - 1)
r, m = per_frame(render), per_frame(module)
print(f"{len(common) - 1} frames of 1920x1080, {sys.argv[4]} render worker(s): "
      f"orbelle-render {r * 1000:.1f} ms per frame, orbelle {m * 1000:.1f} ms per frame, "
      f"ratio orbelle / orbelle-render = {m / r:.3f}")
PY
