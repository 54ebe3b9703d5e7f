#!/usr/bin/env bash
# Install and uninstall, as "/install /silent" and "/u /silent" from a prompt, in a throw-away
# wine prefix: the copy into the system folder, the desktop settings, the copies running
# from the installed files ended (and only those, whatever their names),
# the other edition replaced, another product's screen saver left registered and active, a
# file in use deleted at restart, a failed copy that touches no setting, and the file part
# alone that an elevated copy runs.
source "$E2E_LIB"
source "$(dirname "$0")/installer_lib.sh"
installer_prefix
installed="$SYS32/Orbelle.scr"
installed_win='C:\windows\system32\Orbelle.scr'
other_win='C:\windows\system32\Other.scr'
not_ours_win='C:\windows\system32\NotOrbelle.scr'

# The copies running from the installed files are ended, whatever name they were started
# by: here the other edition runs through a link of another name. Programs of the same
# names elsewhere are not ours, and keep running.
scratch=$E2E_TMP/scratch; echo x >"$scratch"
cp "$HELPER_HOLD_FILE" "$installed"
echo y >"$scratch.2"; running=$(start_holder_at "$installed" "$scratch.2")
cp "$HELPER_HOLD_FILE" "$SYS32/OrbelleLite.scr"
mkdir -p "$WINEPREFIX/drive_c/linked" && ln -f "$SYS32/OrbelleLite.scr" "$WINEPREFIX/drive_c/linked/Renamed.exe"
echo z >"$scratch.3"; lite=$(start_holder_at "$WINEPREFIX/drive_c/linked/Renamed.exe" "$scratch.3")
namesakes=()
for name in Orbelle.exe Orbelle.scr OrbelleLite.scr Bystander.scr; do
  echo "$name" >"$scratch.$name"; namesakes+=("$(start_holder "$name" "$scratch.$name")")
done

expect_code 0 /install /silent
for pid in "$running" "$lite"; do gone_within "$pid" 5 || fail "a copy running from an installed file was not ended"; done
for pid in "${namesakes[@]}"; do kill -0 "$pid" 2>/dev/null || fail "a program of the same name elsewhere was ended"; done
kill "${namesakes[@]}"
pass "copies running from the installed files ended (one by another name), programs of the same names kept"
cmp -s "$ORBELLE_SCR" "$installed" || fail "the module was not copied into the system folder"
[ ! -e "$SYS32/OrbelleLite.scr" ] || fail "the other edition's file is still there"
[ "$(reg_text "$DESKTOP_KEY" SCRNSAVE.EXE | tr A-Z a-z)" = "$(echo "$installed_win" | tr A-Z a-z)" ] ||
  fail "SCRNSAVE.EXE is '$(reg_text "$DESKTOP_KEY" SCRNSAVE.EXE)'"
[ "$(reg_text "$DESKTOP_KEY" ScreenSaveActive)" = 1 ] || fail "ScreenSaveActive is not 1"
ls "$SYS32"/orb*.tmp >/dev/null 2>&1 && fail "a temporary copy was left in the system folder"
pass "installed as the user's screen saver, the other edition removed"

# A copy running full screen from the system folder is ended, so the new build replaces
# it. The running file differs from the new one by a few bytes at its end. (The wait for
# its end within one deadline is the core's, RunningCopiesTest: wine ends a process at
# once, so no run here could show a copy that will not end.)
cp "$ORBELLE_SCR" "$installed" && printf 'older build' >>"$installed"
ORBELLE_SCR=$installed scr_start /s
wait_for_mapped_window 20 || fail "the installed copy shows no window"
expect_code 0 /install /silent
gone_within "$SCR_PID" 5 || fail "the running copy was not ended"
cmp -s "$ORBELLE_SCR" "$installed" || fail "the system folder does not hold the new build"
pass "installing over a running copy ends it and replaces the file"

# Uninstall asks first; No changes nothing.
scr_start /u
wait_for_window Orbelle 30 >/dev/null || fail "no uninstall question"
window_texts Orbelle | grep -q 'Uninstall Orbelle?' || fail "not the uninstall question: $(window_texts Orbelle)"
window_texts Orbelle click 7 >/dev/null  # No
scr_wait 10
[ "$SCR_CODE" = 0 ] || fail "uninstall answered No returned $SCR_CODE"
[ -e "$installed" ] && [ -n "$(reg_text "$DESKTOP_KEY" SCRNSAVE.EXE)" ] || fail "uninstall answered No changed something"
pass "uninstall answered No changes nothing and returns 0"

# Uninstall removes the file, the settings and this product's registration only.
wine reg add 'HKCU\Software\Orbelle' /v ZoomSpeed /t REG_DWORD /d 4 /f >/dev/null 2>&1
expect_code 0 /u /silent
[ ! -e "$installed" ] || fail "the installed file is still there"
reg_key_exists 'HKCU\Software\Orbelle' && fail "the settings key is still there"
[ -z "$(reg_text "$DESKTOP_KEY" SCRNSAVE.EXE)" ] || fail "this product's SCRNSAVE.EXE is still registered"
[ "$(reg_text "$DESKTOP_KEY" ScreenSaveActive)" = 0 ] ||
  fail "ScreenSaveActive is '$(reg_text "$DESKTOP_KEY" ScreenSaveActive)' after the uninstall"
pass "uninstall removes the file, the settings key and the registration, and turns the screen saver off"

# Another product's screen saver, even one whose name ends in ours, stays registered and on.
for registered in "$other_win" "$not_ours_win"; do
  expect_code 0 /install /silent
  wine reg add "$DESKTOP_KEY" /v SCRNSAVE.EXE /t REG_SZ /d "$registered" /f >/dev/null 2>&1
  expect_code 0 /u /silent
  [ "$(reg_text "$DESKTOP_KEY" SCRNSAVE.EXE)" = "$registered" ] || fail "$registered was unregistered"
  [ "$(reg_text "$DESKTOP_KEY" ScreenSaveActive)" = 1 ] ||
    fail "ScreenSaveActive is '$(reg_text "$DESKTOP_KEY" ScreenSaveActive)' after uninstalling beside $registered"
done
pass "another product's screen saver stays registered and active"

# This product's registration written with variables is still recognised and removed: the
# file's own name is known only once they are expanded.
expect_code 0 /install /silent
wine reg add "$DESKTOP_KEY" /v SCRNSAVE.EXE /t REG_SZ /d '%SystemRoot%\system32\%ORBELLE_E2E_NAME%' /f >/dev/null 2>&1
ORBELLE_E2E_NAME=ORBELLE.SCR expect_code 0 /u /silent
[ -z "$(reg_text "$DESKTOP_KEY" SCRNSAVE.EXE)" ] || fail "a registration through %SystemRoot% was kept"
[ "$(reg_text "$DESKTOP_KEY" ScreenSaveActive)" = 0 ] || fail "the screen saver stayed on after removing our registration"
pass "a registration through %SystemRoot% is removed"

# A file in use is deleted at the next restart, and the message says so.
expect_code 0 /install /silent
holder=$(start_holder hold_file.exe "$installed")
scr_start /u
wait_for_window Orbelle 30 >/dev/null || fail "no uninstall question"
window_texts Orbelle click 6 >/dev/null  # Yes
for i in $(seq 1 100); do window_texts Orbelle | grep -q 'deleted after reboot' && break; sleep 0.2; done
window_texts Orbelle | grep -q 'Orbelle has been uninstalled.|Some files are in use and will be deleted after reboot.' ||
  fail "not the restart message: $(window_texts Orbelle)"
window_texts Orbelle click 1 >/dev/null  # OK
scr_wait 10
[ "$SCR_CODE" = 0 ] || fail "the uninstall of a file in use returned $SCR_CODE"
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations 2>/dev/null)
echo "$pending" | grep -qi 'orbelle.scr' || fail "the file in use was not scheduled for deletion: $pending"
kill "$holder"; gone_within "$holder" 5 || true
pass "a file in use is deleted at restart"

# A copy that fails shows its message, returns 1 and touches no setting.
wine reg add "$DESKTOP_KEY" /v SCRNSAVE.EXE /t REG_SZ /d "$other_win" /f >/dev/null 2>&1
wine reg add "$DESKTOP_KEY" /v ScreenSaveActive /t REG_SZ /d 0 /f >/dev/null 2>&1
cp "$VERSION_MODULE_OLDER" "$installed"
holder=$(start_holder hold_file.exe "$installed")
scr_start /install /silent
wait_for_window Orbelle 30 >/dev/null || fail "no message about the failed copy"
# Replacing a file that another program holds is refused: a sharing violation (32), or
# access denied (5), as wine answers the rename of the new copy over it.
window_texts Orbelle | grep -Eq 'Failed to install to System32 \(error (5|32)\)' ||
  fail "not the failed-copy message: $(window_texts Orbelle)"
mkdir -p "$E2E_ROOT/build/screenshots"
screenshot "$E2E_ROOT/build/screenshots/install-copy-failed.png"
window_texts Orbelle click 1 >/dev/null
scr_wait 10
[ "$SCR_CODE" = 1 ] || fail "a failed copy returned $SCR_CODE"
[ "$(reg_text "$DESKTOP_KEY" SCRNSAVE.EXE)" = "$other_win" ] || fail "a failed copy changed SCRNSAVE.EXE"
[ "$(reg_text "$DESKTOP_KEY" ScreenSaveActive)" = 0 ] || fail "a failed copy changed ScreenSaveActive"
kill "$holder"
pass "a failed copy reports its error, returns 1 and leaves the settings alone"

# The elevated copy's part alone ("/filesonly", what a run without rights hands on) copies
# and deletes the files without a question or a closing message, and leaves the user's
# settings to the process that started it; a file left for the restart gives exit code 3.
wine reg add 'HKCU\Software\Orbelle' /v ZoomSpeed /t REG_DWORD /d 4 /f >/dev/null 2>&1
expect_code 0 /install /filesonly
cmp -s "$ORBELLE_SCR" "$installed" || fail "/install /filesonly did not copy the module"
holder=$(start_holder hold_file.exe "$installed")
expect_code 3 /u /filesonly /silent
kill "$holder"; gone_within "$holder" 5 || true
expect_code 0 /u /filesonly
[ ! -e "$installed" ] || fail "/u /filesonly left the installed file"
[ "$(reg_text "$DESKTOP_KEY" SCRNSAVE.EXE)" = "$other_win" ] || fail "the file part changed SCRNSAVE.EXE"
[ "$(reg_text "$DESKTOP_KEY" ScreenSaveActive)" = 0 ] || fail "the file part changed ScreenSaveActive"
reg_key_exists 'HKCU\Software\Orbelle' || fail "the file part deleted the settings key"
pass "the file part handles only the files, silently, and returns 3 for a deletion at restart"
