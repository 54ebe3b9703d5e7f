# Sourced by the scripts and the end-to-end tests: a private wine prefix on a
# private virtual display, so nothing touches the user's ~/.wine or screen.
#   wine_session_up [Xvfb screen arguments...]   e.g. -screen 0 800x600x24
#   wine_session_down
# Without arguments the display is one 1024x768 screen.

ORBELLE_ROOT=${ORBELLE_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$ORBELLE_ROOT/build/wineprefix}
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY

_xvfb_pid=
_xvfb_display_file=

# Starts Xvfb on the first free display number and exports DISPLAY.
start_virtual_display() {
  _xvfb_display_file=$(mktemp)
  local args=("$@")
  ((${#args[@]})) || args=(-screen 0 1024x768x24)
  Xvfb -displayfd 3 "${args[@]}" -nolisten tcp 3>"$_xvfb_display_file" >/dev/null 2>&1 &
  _xvfb_pid=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$_xvfb_display_file" ] && break
    sleep 0.1
  done
  [ -s "$_xvfb_display_file" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$_xvfb_display_file")"
}

stop_virtual_display() {
  if [ -n "$_xvfb_pid" ]; then kill "$_xvfb_pid" 2>/dev/null || true; wait "$_xvfb_pid" 2>/dev/null || true; fi
  _xvfb_pid=
  rm -f "$_xvfb_display_file"
}

# Settings a test prefix needs: no window manager, crashes end at once instead
# of opening a dialog, and the fonts that dialogs draw with.
configure_prefix() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /t REG_SZ /d 1 /f >/dev/null 2>&1
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d 'no-such-debugger.exe' /f >/dev/null 2>&1
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  local f
  for f in /usr/share/wine/fonts/marlett.ttf /usr/share/wine/fonts/tahoma*.ttf; do
    [ -f "$f" ] && cp -n "$f" "$fonts/" 2>/dev/null || true
  done
}

wine_session_up() {
  start_virtual_display "$@" || return 1
  mkdir -p "$WINEPREFIX"
  wineserver -k >/dev/null 2>&1 || true
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  configure_prefix
}

# Runs the program $1 (tests/helpers/desktop_keeper.cpp) in the background until the
# session ends: it holds a hidden window, so wine's desktop process is not closing
# when the next program makes its first window. Waits until it is ready.
keep_desktop_alive() {
  local log
  log=$(mktemp)
  wine "$1" </dev/null >"$log" 2>&1 &
  local i
  for i in $(seq 1 350); do
    grep -q ready "$log" && { rm -f "$log"; return 0; }
    sleep 0.1
  done
  echo "the desktop keeper did not start: $(tail -3 "$log")" >&2
  rm -f "$log"
  return 1
}

wine_session_down() {
  wineserver -k >/dev/null 2>&1 || true
  stop_virtual_display
}
