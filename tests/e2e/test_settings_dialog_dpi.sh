#!/usr/bin/env bash
# The settings dialog at 144 and 192 DPI: every text whole in all seven
# languages, as at 96 DPI; and a dialog that moves from 96 to 144 DPI lays
# itself out exactly as one opened at 144. The DPI is the prefix's LogPixels,
# read when a program starts, so this runs the Windows tests in a throw-away
# prefix, once per DPI.
source "$E2E_LIB"
throwaway_prefix -screen 0 1600x1200x24
tests=$(dirname "$ORBELLE_SCR")/win32_tests.exe
[ -f "$tests" ] || fail "no $tests"
note=$E2E_TMP/layout_at_144.txt

at_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "could not set $1 DPI"
  restart_wineserver
}

at_dpi 144
ORBELLE_DPI_NOTE=$(win_path "$note") timeout 600 wine "$tests" \
  --gtest_filter='EveryLanguage/SettingsDialogFit.*:SettingsDialogDpi.NotesTheLayoutAsOpened' ||
  fail "the dialog at 144 DPI"
[ -s "$note" ] || fail "no layout noted at 144 DPI"
at_dpi 192
timeout 600 wine "$tests" --gtest_filter='EveryLanguage/SettingsDialogFit.*' || fail "the dialog at 192 DPI"
at_dpi 96
ORBELLE_DPI_REFERENCE=$(win_path "$note") timeout 600 wine "$tests" \
  --gtest_filter='SettingsDialogDpi.MovingToAnotherDpiLaysOutAsOpenedThere' || fail "moving from 96 to 144 DPI"
pass "the dialog fits its texts at 144 and 192 DPI and lays out after a move to 144 as if opened there"
