#!/usr/bin/env bash
# Installs what is missing, builds the Windows module and runs it under wine.
# On a display: the screen saver full screen (default /s; pass other switches,
# e.g. /c, /lang:de, /emu:3). Without a display: a virtual display in
# screenshot mode, then prints the folder with the pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" windows
scr="$root/build/windows/Orbelle.scr"

export ORBELLE_ROOT=$root
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix-run}
source "$root/scripts/wine-session.sh"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  mkdir -p "$WINEPREFIX"
  args=("$@"); ((${#args[@]})) || args=(/s)
  exec wine "$scr" "${args[@]}"
fi

folder="$root/out/screenshots-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$folder"
wine_session_up -screen 0 960x540x24
trap wine_session_down EXIT
seconds=${ORBELLE_RUN_SECONDS:-90}
echo "No display: running ${seconds}s on a virtual display in screenshot mode..."
wine "$scr" /s /screenshot:2:"$(winepath -w "$folder")" "$@" &
pid=$!
for _ in $(seq 1 "$seconds"); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 1
done
if kill -0 "$pid" 2>/dev/null; then xdotool key Escape || true; fi
wait "$pid" || true
echo "Pictures: $folder ($(ls "$folder" | wc -l) files)"
