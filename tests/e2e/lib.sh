# Shared by the end-to-end tests: start Orbelle.scr under wine as a user would,
# drive it with xdotool, look at it with ImageMagick. Sourced by each test_*.sh.
# CTest runs the tests inside scripts/test.sh's wine session (DISPLAY and
# WINEPREFIX set); a test that needs another screen layout calls own_display.
set -u

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${ORBELLE_SCR:?ORBELLE_SCR must name Orbelle.scr}"
export ORBELLE_ROOT=$E2E_ROOT
source "$E2E_ROOT/scripts/wine-session.sh"

E2E_TMP=$(mktemp -d)
SCR_PID=
_own_display=0
_throwaway_prefix=

cleanup() {
  if [ -n "$SCR_PID" ] && kill -0 "$SCR_PID" 2>/dev/null; then kill "$SCR_PID" 2>/dev/null; fi
  if [ "$_own_display" = 1 ]; then
    wineserver -k >/dev/null 2>&1 || true
    stop_virtual_display
  fi
  [ -n "$_throwaway_prefix" ] && rm -rf "$_throwaway_prefix"
  rm -rf "$E2E_TMP"
}
trap cleanup EXIT

# The number of a settings dialog control, read from the header the module is built with.
dialog_control_id() {
  local id
  id=$(awk -v name="$1" '$1 == "#define" && $2 == name { print $3 }' \
    "$E2E_ROOT/engine/win32/dialog/settings_dialog_ids.h" "$E2E_ROOT/fractal/win32/settings_section_ids.h")
  [ -n "$id" ] || fail "no dialog control $1"
  echo "$id"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() { echo "ok: $*"; }

# A wineserver of this prefix, started detached so it holds none of CTest's pipes,
# with its desktop on the current DISPLAY.
restart_wineserver() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# A private Xvfb for this test, e.g. own_display -screen 0 320x240x24.
own_display() {
  wineserver -k >/dev/null 2>&1 || true
  start_virtual_display "$@" || fail "no virtual display"
  _own_display=1
  restart_wineserver
  configure_prefix
}

# A new wine prefix for this test alone, on a display of its own, deleted at the end: every
# test that installs, uninstalls or changes the desktop settings runs in one, so neither the
# user's prefix nor the shared test prefix is ever touched.
throwaway_prefix() {
  _throwaway_prefix=$E2E_ROOT/build/throwaway-prefix.$$
  export WINEPREFIX=$_throwaway_prefix
  own_display "$@"
  # Wine makes the prefix on its first start; should that start fail, it gets two more.
  local try
  for try in 1 2; do
    [ -d "$WINEPREFIX/drive_c/windows/system32" ] && return 0
    wine cmd /c exit </dev/null >"$E2E_TMP/prefix.log" 2>&1
    configure_prefix
  done
  [ -d "$WINEPREFIX/drive_c/windows/system32" ] || fail "wine made no prefix in $WINEPREFIX: $(tail -3 "$E2E_TMP/prefix.log")"
}

# The shared display, with a wineserver whose desktop lives on it.
shared_display() {
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run inside scripts/test.sh"
  restart_wineserver
}

# Whether the OCR text in file $1 shows each further argument, give or take a
# misread glyph (tests/support/ocr_shows.py); prints what it missed.
ocr_shows() { python3 "$E2E_ROOT/tests/support/ocr_shows.py" "$@"; }

# Registers a stand-in web browser for https (machine-wide: wine reads the
# classes of the local machine only, so in a throw-away prefix): the helper
# program $1, copied into the test's folder and started as
# "<helper> record <file> <address>", adds each address it is given to file $2.
# Prints the copy's path.
register_stand_in_browser() {
  local probe=$E2E_TMP/$(basename "$1")
  cp "$1" "$probe"
  # A prefix just made may still be settling: a few tries, and wine's own words if none takes.
  local try
  for try in 1 2 3; do
    wine reg add 'HKLM\Software\Classes\https\shell\open\command' /ve /t REG_SZ \
      /d "\"$(win_path "$probe")\" record \"$(win_path "$2")\" \"%1\"" /f >/dev/null 2>"$E2E_TMP/reg.err" &&
      { echo "$probe"; return 0; }
    sleep 2
  done
  fail "could not register the stand-in browser: $(tail -3 "$E2E_TMP/reg.err")"
}

# Windows path of a Unix path (wine maps / to Z:).
win_path() { winepath -w "$1" 2>/dev/null; }

# Starts Orbelle.scr with the given switches in the background (SCR_PID).
scr_start() {
  wine "$ORBELLE_SCR" "$@" </dev/null >"$E2E_TMP/scr.log" 2>&1 &
  SCR_PID=$!
}

# Starts Orbelle.scr with the switches exactly as typed at a Windows prompt,
# quotes included (see tests/helpers/launch_command_line.cpp).
scr_start_typed() {
  : "${HELPER_LAUNCH_COMMAND_LINE:?}"
  LAUNCH_COMMAND_LINE="\"$(win_path "$ORBELLE_SCR")\" $*" \
    wine "$HELPER_LAUNCH_COMMAND_LINE" </dev/null >"$E2E_TMP/scr.log" 2>&1 &
  SCR_PID=$!
}

# Runs Orbelle.scr to its end; prints the exit code.
scr_run() {
  local code=0
  timeout 60 wine "$ORBELLE_SCR" "$@" </dev/null >"$E2E_TMP/scr.log" 2>&1 || code=$?
  echo "$code"
}

# Runs Orbelle.scr to its end and expects the given exit code.
expect_code() {  # expected, switches...
  local expected=$1; shift
  local code
  code=$(scr_run "$@")
  [ "$code" = "$expected" ] || fail "'$*' returned $code, expected $expected"
  pass "'$*' returns $expected"
}

# Waits up to $1 seconds for the started process to end and sets SCR_CODE to
# its exit code, or to "running" when it is still there. (Not in a $(...)
# subshell: only this shell can wait for its child.)
SCR_CODE=
scr_wait() {
  local limit=$1 i
  for i in $(seq 1 $((limit * 10))); do
    kill -0 "$SCR_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$SCR_PID" 2>/dev/null; then SCR_CODE=running; return; fi
  SCR_CODE=0
  wait "$SCR_PID" || SCR_CODE=$?
  SCR_PID=
}

scr_alive() { [ -n "$SCR_PID" ] && kill -0 "$SCR_PID" 2>/dev/null; }

# Ends the run with Escape and expects a clean exit within 2 seconds.
scr_escape_and_expect_exit() {
  xdotool key Escape
  scr_wait 2
  [ "$SCR_CODE" = 0 ] || fail "expected exit code 0 after Escape, got $SCR_CODE"
}

# No Windows process of the module left behind. (Ended processes whose parent
# is gone may stay as zombies where nothing reaps them; they do not count.)
expect_no_scr_process() {
  sleep 0.5
  local left
  # This build's module only: another checkout's tests may run beside these.
  left=$(ps -eo stat=,args= | MODULE="$ORBELLE_SCR" awk 'index($0, ENVIRON["MODULE"]) && $1 !~ /^Z/')
  [ -z "$left" ] || fail "a process of Orbelle.scr is still running: $left"
}

# Waits until a window with this title exists; prints its X id.
wait_for_window() {
  local title=$1 limit=${2:-20} i id
  for i in $(seq 1 $((limit * 5))); do
    id=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# Geometries "x y w h" of the module's mapped windows, one per line.
mapped_windows() {
  local id
  for id in $(xdotool search --onlyvisible --class 'orbelle' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | awk '
      /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
      /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
  done
}

# Waits up to $1 seconds until the module has a window on screen.
wait_for_mapped_window() {
  local i
  for i in $(seq 1 $(($1 * 10))); do
    [ -n "$(xdotool search --onlyvisible --class 'orbelle' 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

screenshot() { import -window root "$1"; }

# Mean brightness of a picture, 0..1.
mean_brightness() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

# Difference between two pictures, 0 (same) to 1.
picture_difference() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'; }

# Moves the pointer to x, y.
mouse_to() { xdotool mousemove "$1" "$2"; }

now_ms() { date +%s%3N; }
# Milliseconds until the command succeeds, polled every 10 ms; empty after the limit.
ms_until() {  # limit in ms, command...
  local limit=$1 start; shift
  start=$(now_ms)
  while (($(now_ms) - start < limit)); do
    if "$@"; then echo $(($(now_ms) - start)); return 0; fi
    sleep 0.01
  done
  return 1
}
no_mapped_window() { [ -z "$(xdotool search --onlyvisible --class 'orbelle' 2>/dev/null)" ]; }
process_gone() { ! kill -0 "$SCR_PID" 2>/dev/null; }

# Moves the mouse from an origin (the first move only sets it) to a target and
# measures how soon the full-screen window leaves the screen (UNMAP_MS) and the
# process ends (EXIT_MS); fails when either takes seconds or the run does not
# return 0. LEAVE_SLOW then names the first of the limits (the window within
# 500 ms, the process within 2 s) that was not kept, or is empty.
leave_by_mouse() {  # origin x, y, target x, y
  mouse_to "$1" "$2"
  sleep 0.5
  xdotool mousemove "$3" "$4"
  UNMAP_MS=$(ms_until 3000 no_mapped_window) || fail "the window stayed on screen 3 s after the mouse moved"
  EXIT_MS=$(ms_until 5000 process_gone) || fail "the process was still running 5 s after the mouse moved"
  scr_wait 2
  [ "$SCR_CODE" = 0 ] || fail "the run returned $SCR_CODE"
  LEAVE_SLOW=
  ((UNMAP_MS <= 500)) || LEAVE_SLOW="the window took ${UNMAP_MS} ms to leave the screen"
  ((EXIT_MS <= 2000)) || LEAVE_SLOW="the process took ${EXIT_MS} ms to end"
}
