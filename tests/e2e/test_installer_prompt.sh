#!/usr/bin/env bash
# The installer prompt of a copy started as Orbelle.exe without arguments, in a throw-away wine
# prefix: the text, the command links and the default for each installed situation, Preview in a
# process of its own while the prompt stays, and Esc ending it with 0. A screenshot of each
# situation goes to build/screenshots/installer-prompt-*.png.
source "$E2E_LIB"
source "$(dirname "$0")/installer_lib.sh"
: "${ORBELLE_VERSION:?}"
installer_prefix
shots=$E2E_ROOT/build/screenshots
mkdir -p "$shots" "$E2E_TMP/app"
exe=$E2E_TMP/app/Orbelle.exe
cp "$ORBELLE_SCR" "$exe"

start_prompt() {
  wine "$exe" </dev/null >"$E2E_TMP/prompt.log" 2>&1 &
  SCR_PID=$!
  wait_for_window Orbelle 30 >/dev/null || fail "no installer prompt"
  sleep 1
}

# Command links as "id title" lines, the default one (BS_DEFCOMMANDLINK, style ending in f)
# marked with a star.
command_links() {
  local id class style text
  window_texts Orbelle | while IFS=$'\t' read -r id class style text; do
    [ "$id" -ge 1001 ] && [ "$id" -le 1003 ] || continue
    [ "${style: -1}" = f ] && id="$id*"
    echo "$id ${text%%|*}"
  done
}

expect_prompt() {  # name, content text, action title, number of links
  start_prompt
  local texts links
  texts=$(window_texts Orbelle)
  echo "$texts" | grep -qF -- "$2" || fail "$1: the prompt does not say '$2': $texts"
  links=$(command_links)
  echo "$links" | grep -qx "1001\* $3" || fail "$1: the default link is not '$3': $links"
  echo "$links" | grep -qx "1002 Preview" || fail "$1: no Preview link: $links"
  [ "$(echo "$links" | wc -l)" = "$4" ] || fail "$1: expected $4 links: $links"
  if [ "$4" = 3 ]; then echo "$links" | grep -qx "1003 Uninstall" || fail "$1: no Uninstall link"; fi
  screenshot "$shots/installer-prompt-$1.png"
  cancel_prompt
  [ "$SCR_CODE" = 0 ] || fail "$1: cancelling returned $SCR_CODE"
  pass "$1: '$3' by default with $4 links; cancelling returns 0"
}

rm -f "$SYS32/Orbelle.scr" "$SYS32/OrbelleLite.scr"
expect_prompt nothing-installed "Choose an action." Install 2

cp "$ORBELLE_SCR" "$SYS32/Orbelle.scr"
expect_prompt same-version "Version v$ORBELLE_VERSION is already installed.|Reinstall?" Reinstall 3
cp "$VERSION_MODULE_OLDER" "$SYS32/Orbelle.scr"
expect_prompt older-installed "Version v1.2.9 is already installed.|Upgrade?" Upgrade 3
cp "$VERSION_MODULE_NEWER" "$SYS32/Orbelle.scr"
expect_prompt newer-installed "Version v1.10.0 is already installed.|The installed version is newer." Downgrade 3
cp "$VERSION_MODULE_OTHER_EDITION" "$SYS32/OrbelleLite.scr"
expect_prompt other-edition "Orbelle Lite v2.0.1 is installed.|Replace with Orbelle?" Replace 3

# Preview starts a full-screen run in a process of its own and the prompt stays.
rm -f "$SYS32/Orbelle.scr" "$SYS32/OrbelleLite.scr"
start_prompt
window_texts Orbelle click 1002 >/dev/null || fail "no Preview link to press"
preview=
for i in $(seq 1 100); do
  preview=$(ps -eo pid=,args= | awk 'tolower($0) ~ /orbelle\.exe.*\/s/ && $0 !~ /awk/ {print $1; exit}')
  [ -n "$preview" ] && break
  sleep 0.1
done
[ -n "$preview" ] || fail "Preview started no /s process"
sleep 2
scr_alive || fail "the prompt closed after Preview"
window_texts Orbelle >/dev/null || fail "the prompt window is gone after Preview"
screenshot "$shots/installer-prompt-preview.png"
kill "$preview" 2>/dev/null
gone_within "$preview" 5 || fail "the preview did not end"
pass "Preview runs /s in another process while the prompt stays open"
cancel_prompt
[ "$SCR_CODE" = 0 ] || fail "cancelling the prompt returned $SCR_CODE"
pass "cancelling the prompt after Preview returns 0"
