#!/usr/bin/env bash
# A DLL planted beside Orbelle.exe (a Downloads folder, say) under the name of a
# system DLL that Windows does not always take from the system folder is never
# loaded, in any mode, while each mode still does its job. The module imports
# only DLLs that Windows always takes from the system folder. Runs in a
# throw-away wine prefix; wine is told to prefer a DLL found beside the program,
# as Windows does for such names.
#
# Wine's own DLLs pull in some of these names beside the program, where the
# Windows ones do not (Windows builds its system DLLs to load their own imports
# from the system folder): wine's user32 imports version.dll before any of the
# program's code runs, so under wine a planted version.dll loads into every
# window program; and wine's themed controls (the task dialog, the settings
# dialog) delay-load msimg32.dll the same way. So version.dll is not planted
# (the import check covers it), and msimg32.dll only where the drawing is the
# module's own: the install and the full-screen run, whose overlay and clock blend with it.
source "$E2E_LIB"
source "$(dirname "$0")/installer_lib.sh"
: "${PLANTED_DLL:?}" "${HELPER_LOAD_BY_NAME:?}" "${ORBELLE_RENDER:?}"
planted_names=(winhttp dxgi pdh msimg32 winmm gdiplus)

stray=$(bash "$E2E_ROOT/tests/support/system_imports.sh" "$ORBELLE_SCR" "$ORBELLE_RENDER") || fail "$stray"
pass "the module and the render tool import only DLLs from the system folder"

installer_prefix
app=$E2E_TMP/Downloads
mkdir -p "$app"
exe=$app/Orbelle.exe
cp "$ORBELLE_SCR" "$exe"
cp "$HELPER_LOAD_BY_NAME" "$app/load_by_name.exe"
profile=$(winepath -u "$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')")
shots="$profile/Orbelle/screenshot"
base_overrides=$WINEDLLOVERRIDES

no_marker() {  # name, mode
  [ ! -e "$app/$1.dll.loaded" ] || fail "$2 loaded the $1.dll planted beside it"
}

run_mode_install() {
  local code=0
  timeout 60 wine "$exe" /install /silent </dev/null >/dev/null 2>&1 || code=$?
  [ "$code" = 0 ] || fail "/install /silent returned $code"
  cmp -s "$exe" "$SYS32/Orbelle.scr" || fail "/install /silent did not install"
}

run_mode_prompt() {
  wine "$exe" </dev/null >/dev/null 2>&1 &
  SCR_PID=$!
  wait_for_window Orbelle 30 >/dev/null || fail "no installer prompt"
  sleep 1
  window_texts Orbelle | grep -q 'Preview' || fail "the prompt shows no Preview link"
  cancel_prompt
  [ "$SCR_CODE" = 0 ] || fail "the prompt returned $SCR_CODE"
}

run_mode_settings() {
  wine "$exe" /c </dev/null >/dev/null 2>&1 &
  SCR_PID=$!
  wait_for_window "Orbelle Settings" 30 >/dev/null || fail "no settings dialog"
  sleep 2  # the update check starts with the dialog (and fails here, without network)
  xdotool key Escape
  scr_wait 5
  [ "$SCR_CODE" = 0 ] || fail "the settings dialog returned $SCR_CODE"
}

run_mode_fullscreen() {
  rm -f "$shots"/Orbelle_screenshot_*.png
  wine "$exe" /s </dev/null >/dev/null 2>&1 &
  SCR_PID=$!
  wait_for_mapped_window 20 || fail "/s showed no window"
  sleep 2
  xdotool key F2  # PNG through GDI+
  sleep 2
  ls "$shots"/Orbelle_screenshot_*.png >/dev/null 2>&1 || fail "F2 saved no picture"
  scr_escape_and_expect_exit
}

for name in "${planted_names[@]}"; do
  cp "$PLANTED_DLL" "$app/$name.dll"
  export WINEDLLOVERRIDES="$base_overrides;$name=n,b"
  # The plant works: the ordinary search order takes it.
  wine "$app/load_by_name.exe" "$name.dll" </dev/null >/dev/null 2>&1
  [ -e "$app/$name.dll.loaded" ] || fail "the planted $name.dll is not loaded even by the ordinary search order"
  rm -f "$app/$name.dll.loaded"
  modes=(install prompt settings fullscreen)
  [ "$name" = msimg32 ] && modes=(install fullscreen)
  for mode in "${modes[@]}"; do
    "run_mode_$mode"
    no_marker "$name" "$mode"
  done
  rm -f "$app/$name.dll"
  pass "$name.dll planted beside Orbelle.exe: never loaded; ${modes[*]} work"
done
export WINEDLLOVERRIDES=$base_overrides
