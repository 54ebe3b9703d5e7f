# Shared by the module's end-to-end tests: a private Xvfb, the module started
# and looked at with ImageMagick. Sourced by each test_*.sh; run.sh passes the
# build folder in ORBELLE_BUILD.
set -u

LINUX_TESTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${ORBELLE_BUILD:?ORBELLE_BUILD must name the native build folder}"
ORBELLE=$ORBELLE_BUILD/orbelle
TEST_TMP=$(mktemp -d)
chmod 755 "$TEST_TMP"
MODULE_PID=
XVFB_PID=
HELPER_PIDS=()

cleanup() {
  [ -n "$MODULE_PID" ] && kill "$MODULE_PID" 2>/dev/null
  for pid in "${HELPER_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$TEST_TMP"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() { echo "ok: $*"; }

# A private Xvfb with a black root window: start_display WxH [Xvfb options...].
# A second call replaces the display of the first (stop_display ends it).
# Without -auth, so that another user (the daemon's) may connect.
# The size may name the depth (1280x720x16); it is 24 bits otherwise.
start_display() {
  local size=$1; shift
  [[ $size == *x*x* ]] || size=${size}x24
  rm -f "$TEST_TMP/display"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -br "$@" 3>"$TEST_TMP/display" </dev/null >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$TEST_TMP/display" ] && break
    sleep 0.1
  done
  [ -s "$TEST_TMP/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$TEST_TMP/display")"
}

# Two monitors side by side, each WxH, as RandR and Xinerama list them: Xvfb
# lays all its screens at one origin, so this is Xorg's dummy driver with two
# of its outputs turned on.
start_two_monitor_display() {
  local width=${1%x*} height=${1#*x}
  cat >"$TEST_TMP/xorg.conf" <<CONF
Section "ServerFlags"
  Option "AutoAddDevices" "false"
EndSection
Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual $((2 * width)) $height
  EndSubSection
EndSection
CONF
  rm -f "$TEST_TMP/display"
  Xorg -displayfd 3 -config "$TEST_TMP/xorg.conf" -noreset -nolisten tcp -logfile "$TEST_TMP/xorg.log" \
    3>"$TEST_TMP/display" </dev/null >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$TEST_TMP/display" ] && break
    sleep 0.1
  done
  [ -s "$TEST_TMP/display" ] || fail "Xorg did not start: $(grep '(EE)' "$TEST_TMP/xorg.log" | tail -3)"
  export DISPLAY=":$(cat "$TEST_TMP/display")"
  # Two of the driver's outputs, side by side, each with a mode of that size.
  local mode="${width}x${height}test" w=$width h=$height
  xrandr --newmode "$mode" 38.25 "$w" $((w + 32)) $((w + 128)) $((w + 256)) "$h" $((h + 3)) $((h + 8)) $((h + 22)) \
    -hsync +vsync >/dev/null 2>&1
  xrandr --addmode DUMMY0 "$mode" && xrandr --addmode DUMMY1 "$mode" &&
    xrandr --output DUMMY0 --mode "$mode" --pos 0x0 --output DUMMY1 --mode "$mode" --pos "${w}x0" ||
    fail "cannot make two monitors: $(xrandr --listmonitors 2>&1)"
}

stop_display() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}

# Starts the module in the background with the given options; its output goes to $TEST_TMP/module.log.
start_module() {
  "$ORBELLE" "$@" >"$TEST_TMP/module.log" 2>"$TEST_TMP/module.err" &
  MODULE_PID=$!
}

# Waits up to $1 seconds for the module's log to name $2 completed frames.
wait_for_frames() {
  local seconds=$1 count=$2
  for _ in $(seq $((seconds * 10))); do
    [ "$(grep -c '^frame=' "$TEST_TMP/module.log" 2>/dev/null)" -ge "$count" ] && return 0
    kill -0 "$MODULE_PID" 2>/dev/null || fail "the module ended early: $(cat "$TEST_TMP/module.err")"
    sleep 0.1
  done
  fail "fewer than $count frames in $seconds s"
}

# Ends the module with SIGTERM; fails unless it exits 0. STOP_MS is then the
# milliseconds it took.
stop_module() {
  local start end status
  start=$(date +%s%N)
  kill -TERM "$MODULE_PID"
  wait "$MODULE_PID"
  status=$?
  end=$(date +%s%N)
  MODULE_PID=
  [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
  STOP_MS=$(((end - start) / 1000000))
}

# The same, failing unless it took at most $1 milliseconds.
stop_module_within() {
  stop_module
  [ "$STOP_MS" -le "$1" ] || fail "took $STOP_MS ms to end after SIGTERM (limit $1 ms)"
}

# Waits up to 5 s for the module to end by itself after $1 happened; fails
# unless it exits 0.
expect_module_exit_zero() {
  for _ in $(seq 50); do
    kill -0 "$MODULE_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$MODULE_PID" 2>/dev/null && fail "the module still runs 5 s after $1"
  wait "$MODULE_PID"
  local status=$?
  MODULE_PID=
  [ "$status" -eq 0 ] || fail "exit status $status after $1: $(cat "$TEST_TMP/module.err")"
}

# A black W x H window of a helper at (100, 100); WINDOW_ID is then its id.
make_test_window() {
  # A helper that could not reach a display just started (seen once in many
  # runs) gets a second start; a failure says what it said.
  start_test_window "$@" || start_test_window "$@" || fail "no test window: $(cat "$TEST_TMP/window.err")"
}

# Starts the helper and waits up to 10 s for its window's id; false if none came.
start_test_window() {
  : >"$TEST_TMP/window.id"
  "$ORBELLE_BUILD/x11_test_window" "$1" "$2" >"$TEST_TMP/window.id" 2>"$TEST_TMP/window.err" &
  local pid=$!
  HELPER_PIDS+=("$pid")
  for _ in $(seq 100); do
    [ -s "$TEST_TMP/window.id" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  WINDOW_ID=$(cat "$TEST_TMP/window.id")
  [ -n "$WINDOW_ID" ] && return 0
  kill "$pid" 2>/dev/null
  return 1
}

# Mean brightness (0..1) of a picture, or of one region of it (WxH+X+Y).
mean_of() {
  local crop=()
  [ $# -ge 2 ] && crop=(-crop "$2" +repage)
  convert "$1" "${crop[@]}" -colorspace Gray -format '%[fx:mean]' info:
}

# Whether two pictures differ by more than a trace: the share of pixels that differ.
difference_share() {
  compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 | awk -v n="$(identify -format '%[fx:w*h]' "$1")" '{ print $1 / n }'
}

# Takes screenshots of the root window into $1 until every region given
# (WxH+X+Y; the whole screen when none) shows more than black, for at most $2
# seconds: how soon depends on the machine's speed and load, not on the test.
wait_for_picture() {
  local picture=$1 seconds=$2 start=$SECONDS region lit
  shift 2
  local regions=("$@")
  ((${#regions[@]})) || regions=("")
  while :; do
    import -window root "$picture"
    lit=1
    for region in "${regions[@]}"; do
      awk -v m="$(mean_of "$picture" $region)" 'BEGIN { exit !(m > 0.03) }' || lit=0
    done
    ((lit)) && return 0
    ((SECONDS - start < seconds)) || fail "the screen (${regions[*]:-all of it}) is still black after $seconds s"
    sleep 0.5
  done
}

# Takes screenshots into $2 until it differs from the picture $1 in more than
# a twentieth of its pixels, for at most $3 seconds; SHARE is then that share.
wait_for_change() {
  local start=$SECONDS
  while :; do
    sleep 0.5
    import -window root "$2"
    SHARE=$(difference_share "$1" "$2")
    awk -v s="$SHARE" 'BEGIN { exit !(s > 0.05) }' && return 0
    ((SECONDS - start < $3)) || fail "the picture stands still for $3 s (share of differing pixels $SHARE)"
  done
}

# The real XScreenSaver daemon on this display with "orbelle --root" (and any
# further options given) as its only module, activated. The daemon refuses to
# start modules as root, so it runs as a plain user made for the test; as_user
# runs its commands.
start_daemon_and_activate() {
  DAEMON_USER=orbelletest
  id "$DAEMON_USER" >/dev/null 2>&1 || useradd -M -s /usr/sbin/nologin "$DAEMON_USER" ||
    fail "cannot create user $DAEMON_USER"
  DAEMON_HOME=$TEST_TMP/home
  mkdir -p "$DAEMON_HOME"
  # The daemon's user must reach the program and every folder above it.
  cp "$ORBELLE" "$TEST_TMP/orbelle"
  chmod 755 "$TEST_TMP/orbelle"
  cat >"$DAEMON_HOME/.xscreensaver" <<CONFIG
timeout:	0:30:00
lock:		False
mode:		one
selected:	0
splash:		False
fade:		False
unfade:		False
verbose:	True
programs:	$TEST_TMP/orbelle --root $* \n
CONFIG
  chown -R "$DAEMON_USER" "$DAEMON_HOME"
  # A daemon that did not come up (seen once in many runs, under load) gets a
  # second start; what it said goes into the failure.
  start_daemon || start_daemon ||
    fail "the daemon did not answer within 30 s: $(tail -8 "$TEST_TMP/daemon.log")"
  as_user xscreensaver-command -activate >/dev/null ||
    fail "-activate was refused: $(tail -8 "$TEST_TMP/daemon.log")"
}

# Starts the daemon and waits up to 30 s for it to answer; a daemon that does
# not is ended.
start_daemon() {
  as_user xscreensaver --no-splash >>"$TEST_TMP/daemon.log" 2>&1 &
  local pid=$!
  HELPER_PIDS+=("$pid")
  for _ in $(seq 150); do
    as_user xscreensaver-command -version >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the daemon exited: $(tail -3 "$TEST_TMP/daemon.log")" >&2; return 1; }
    sleep 0.2
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 1
}
as_user() { runuser -u "$DAEMON_USER" -- env HOME="$DAEMON_HOME" DISPLAY="$DISPLAY" LANG=C "$@"; }

# Waits for the daemon to have started $1 modules; prints their process ids.
wait_for_modules() {
  local pids=()
  for _ in $(seq 100); do
    mapfile -t pids < <(sed -nE 's/.*forked "[^"]*orbelle --root[^"]*" in pid ([0-9]+).*/\1/p' "$TEST_TMP/daemon.log")
    [ "${#pids[@]}" -ge "$1" ] && break
    sleep 0.1
  done
  [ "${#pids[@]}" -ge "$1" ] || fail "the daemon started ${#pids[@]} of $1 modules: $(tail -5 "$TEST_TMP/daemon.log")"
  printf '%s\n' "${pids[@]}"
}
