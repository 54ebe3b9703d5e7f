#!/usr/bin/env bash
# The settings dialog without a mouse: Tab reaches every link of the credit and
# donation lines and then leaves them for OK, each label's access key moves the focus to its control, and
# Enter (the site link) or Space (a donation link) opens the focused link with
# the user's web browser, here a stand-in registered for https. Runs in a
# throw-away prefix, since it registers that stand-in.
source "$E2E_LIB"
: "${HELPER_LINK_KEYS_PROBE:?}"
throwaway_prefix -screen 0 800x600x24
opened=$E2E_TMP/opened.txt
probe=$(register_stand_in_browser "$HELPER_LINK_KEYS_PROBE" "$opened") || exit 1

out=$(timeout 120 wine "$probe" keys 2>/dev/null | tr -d '\r')
echo "$out"
for link in mailto:mara@orbelle.app https://orbelle.app https://github.com/tallowmere/orbelle-screensaver \
  https://mastodon.social/@orbelle https://ko-fi.com/orbelle https://www.buymeacoffee.com/orbelle; do
  grep -qxF "link $link" <<<"$out" || fail "Tab never reached $link"
done
grep -qxF "after the links 1" <<<"$out" || fail "Tab does not leave the links for OK"
grep -qxF "key Z $(dialog_control_id IDC_ZOOM_SPEED)" <<<"$out" || fail "Alt+Z did not reach the zoom slider"
grep -qxF "key S $(dialog_control_id IDC_COLOR_STYLE)" <<<"$out" || fail "Alt+S did not reach the colour list"
grep -qxF "key L $(dialog_control_id IDC_FOLLOW_POWER_PLAN)" <<<"$out" || fail "Alt+L did not reach the power check box"
grep -qxF "power box 1" <<<"$out" || fail "Alt+L did not tick the power check box"
grep -qxF "key V $(dialog_control_id IDC_DEEP_DIVES)" <<<"$out" || fail "Alt+V did not reach the deep-dives check box"
grep -qxF "deep box 1" <<<"$out" || fail "Alt+V did not tick the deep-dives check box"
for i in $(seq 1 50); do [ "$(wc -l <"$opened" 2>/dev/null)" = 2 ] && break; sleep 0.1; done
got=$(tr -d '\r' <"$opened" 2>/dev/null | sort | tr '\n' ' ')
[ "$got" = "https://ko-fi.com/orbelle https://orbelle.app " ] || fail "the browser was given: '$got'"
pass "Tab reaches every link, access keys reach their controls, Enter and Space open the focused link"
