#!/usr/bin/env bash
# The settings dialog's Download button, when a newer release has a web address:
# it opens the address (with the user's web browser; here a stand-in registered
# for https), ends the dialog with Cancel and asks the run that owns the dialog
# to close. Runs in a throw-away prefix, since it registers that stand-in
# (machine-wide: wine reads the classes of the local machine only).
source "$E2E_LIB"
: "${HELPER_DOWNLOAD_BUTTON_PROBE:?}"
throwaway_prefix -screen 0 800x600x24
opened=$E2E_TMP/opened.txt
probe=$(register_stand_in_browser "$HELPER_DOWNLOAD_BUTTON_PROBE" "$opened") || exit 1
address=https://example.test/orbelle/releases/tag/v10.10.10

result=$(timeout 60 wine "$probe" click "$address" 2>/dev/null | tr -d '\r')
[ "$result" = "dialog=cancel owner_closed=1" ] || fail "after Download: '$result'"
for i in $(seq 1 50); do [ -s "$opened" ] && break; sleep 0.1; done
[ "$(tr -d '\r' <"$opened" 2>/dev/null)" = "$address" ] || fail "the browser was not given the address: '$(cat "$opened" 2>/dev/null)'"
pass "Download opens the release's address, ends the dialog with Cancel and closes the run"
