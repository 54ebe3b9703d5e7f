#!/usr/bin/env bash
# Each mode of the command line starts what it should and ends with its exit code.
source "$E2E_LIB"
shared_display

# Opens, finds the settings dialog by its title, cancels it with Escape.
expect_settings_dialog() {  # title, switches...
  local title=$1; shift
  scr_start "$@"
  wait_for_window "$title" 20 >/dev/null || fail "'$*' showed no window titled '$title'"
  sleep 0.5
  xdotool key Escape
  scr_wait 5
  [ "$SCR_CODE" = 0 ] || fail "'$*': settings mode returned $SCR_CODE"
  pass "'$*' opens the settings dialog '$title' and returns 0"
}

# Starts full screen, expects a window covering the screen, ends it with Escape.
expect_full_screen() {  # switches...
  scr_start "$@"
  sleep 3
  scr_alive || fail "'$*' ended early"
  mapped_windows | grep -q '^0 0 800 600$' || fail "'$*' shows no full-screen window"
  scr_escape_and_expect_exit
  pass "'$*' runs full screen and returns 0 on Escape"
}

expect_code 1 /p:12345
expect_settings_dialog "Orbelle Settings"
expect_settings_dialog "Orbelle Settings" /c
expect_settings_dialog "Orbelle Settings" /c:321
expect_settings_dialog "Orbelle Settings" /uninstall
expect_settings_dialog "Orbelle Settings" /screenshot:5
expect_settings_dialog "Orbelle Einstellungen" /c /lang:de
expect_settings_dialog "Paramètres de Orbelle" -c -lang:FR
expect_full_screen /s
expect_full_screen /style:3
expect_full_screen /c /S
expect_no_scr_process
