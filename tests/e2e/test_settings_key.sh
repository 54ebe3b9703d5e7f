#!/usr/bin/env bash
# F1 opens the settings dialog and the run goes on after it closes; but when
# the screen saver is password-protected F1 ends the run like any other key,
# since a dialog opened from the running saver would get around the lock.
source "$E2E_LIB"
shared_display

set_secure() { wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaverIsSecure /t REG_SZ /d "$1" /f >/dev/null 2>&1; }
trap 'set_secure 0; cleanup' EXIT

set_secure 0
scr_start /s
sleep 3
xdotool key F1
wait_for_window "Orbelle Settings" 10 >/dev/null || fail "F1 opened no settings dialog"
scr_alive || fail "F1 ended an unprotected run"
sleep 0.5
xdotool key Escape           # closes the dialog
sleep 1.5
scr_alive || fail "closing the dialog ended the run"
wait_for_window "Orbelle Settings" 1 >/dev/null && fail "the dialog is still open"
pass "F1 opens the dialog, the run goes on after it"
scr_escape_and_expect_exit

set_secure 1
scr_start /s
sleep 3
xdotool key F1
scr_wait 2
[ "$SCR_CODE" = 0 ] || fail "F1 did not end a password-protected run (got $SCR_CODE)"
wait_for_window "Orbelle Settings" 1 >/dev/null && fail "a dialog appeared"
pass "F1 ends a password-protected run"
expect_no_scr_process
