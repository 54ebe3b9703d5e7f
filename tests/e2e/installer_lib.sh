# Shared by the installer tests: the system folder and the desktop settings of the
# throw-away prefix, and copies of the test programs under other names.
: "${HELPER_HOLD_FILE:?}" "${HELPER_WINDOW_TEXTS:?}"
SYS32=
DESKTOP_KEY='HKCU\Control Panel\Desktop'

installer_prefix() {
  throwaway_prefix -screen 0 800x600x24
  SYS32=$WINEPREFIX/drive_c/windows/system32
  [ -d "$SYS32" ] || fail "the throw-away prefix has no system folder"
}

# The data of a REG_SZ value, or nothing when it is missing.
reg_text() {  # key, value name
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" 'index($0, name) && $0 ~ /REG_SZ/ { sub(/^[ \t]*[^ \t]+[ \t]+REG_SZ[ \t]*/, ""); print }'
}

reg_key_exists() { wine reg query "$1" >/dev/null 2>&1; }

# Texts of the controls of a window with this title (see tests/helpers/window_texts.cpp).
window_texts() { wine "$HELPER_WINDOW_TEXTS" "$@" 2>/dev/null | tr -d '\r'; }

# Starts a process that holds a file open without sharing it, as a running program would,
# under the given program name; prints the PID of its wine launcher.
start_holder() {  # program name, file to hold
  local dir=$E2E_TMP/holders/$RANDOM
  mkdir -p "$dir"
  cp "$HELPER_HOLD_FILE" "$dir/$1"
  wine "$dir/$1" "$(win_path "$2")" </dev/null >"$dir/out" 2>&1 &
  local pid=$! i
  for i in $(seq 1 100); do grep -q holding "$dir/out" 2>/dev/null && break; sleep 0.1; done
  grep -q holding "$dir/out" || fail "$1 could not hold $2"
  echo "$pid"
}

# The same, for a program file that is already in place (a path of the prefix).
start_holder_at() {  # program path, file to hold
  local out=$E2E_TMP/holders/$RANDOM.out
  mkdir -p "$(dirname "$out")"
  wine "$(win_path "$1")" "$(win_path "$2")" </dev/null >"$out" 2>&1 &
  local pid=$! i
  for i in $(seq 1 100); do grep -q holding "$out" 2>/dev/null && break; sleep 0.1; done
  grep -q holding "$out" || fail "$1 could not hold $2"
  echo "$pid"
}

gone_within() {  # pid, seconds
  local i
  for i in $(seq 1 $(($2 * 10))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# Cancels the prompt with Esc. Wine's task dialog ignores Esc when it has no Cancel button
# (Windows cancels it, as the dialog allows cancellation); there the close box, which ends
# the dialog the same way, stands in for it.
cancel_prompt() {
  xdotool key Escape
  scr_wait 2
  [ "$SCR_CODE" = running ] || return 0
  local id x y w h
  id=$(wait_for_window Orbelle 5) || return 0
  eval "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/G_\1=/p')"
  xdotool mousemove $((G_X + G_WIDTH - 13)) $((G_Y + 10)) click 1
  scr_wait 5
}
