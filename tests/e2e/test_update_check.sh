#!/usr/bin/env bash
# The update check over real HTTPS: a release feed on 127.0.0.1 whose certificate only the
# throw-away test prefix trusts, asked by the real WinHTTP code as host "localhost"; then the
# settings dialog without any network, which must show the failed text soon and stay responsive.
source "$E2E_LIB"
source "$(dirname "$0")/installer_lib.sh"
: "${HELPER_UPDATE_CHECK_PROBE:?}" "${HELPER_TRUST_CERTIFICATE:?}" "${ORBELLE_VERSION:?}"
python=/usr/bin/python3
throwaway_prefix -screen 0 800x600x24

# A test authority and a certificate for localhost signed by it, made for this run only.
tls=$E2E_TMP/tls; mkdir -p "$tls"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=Orbelle-Test-CA \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout "$tls/ca.key" -out "$tls/ca.pem" 2>/dev/null || fail "no test authority"
openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n' >"$tls/ext"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" -CAcreateserial -days 1 \
  -extfile "$tls/ext" -out "$tls/server.pem" 2>/dev/null || fail "no server certificate"
openssl x509 -in "$tls/ca.pem" -outform der -out "$tls/ca.der"
wine "$HELPER_TRUST_CERTIFICATE" add "$(win_path "$tls/ca.der")" || fail "the test prefix would not trust the authority"

"$python" "$(dirname "$0")/feed_server.py" "$tls/server.pem" "$tls/server.key" >"$E2E_TMP/port" 2>"$E2E_TMP/feed.log" &
server=$!
trap 'kill $server 2>/dev/null; cleanup' EXIT
for i in $(seq 1 50); do [ -s "$E2E_TMP/port" ] && break; sleep 0.1; done
port=$(head -n1 "$E2E_TMP/port")
[ -n "$port" ] || fail "the feed server did not start"

probe() {  # path, expected result, expected output
  local out code=0
  out=$(timeout 60 wine "$HELPER_UPDATE_CHECK_PROBE" "$port" "$1" 2>/dev/null) || code=$?
  out=${out//$'\r'/}
  [ "$code" = "$2" ] || fail "$1: result $code, expected $2 ($out)"
  echo "$out" | grep -qF -- "$3" || fail "$1: '$out' lacks '$3'"
  pass "$1 over HTTPS gives result $2"
}
# The feed's newer release is the next minor version.
newer=$(awk -F. '{ print $1 "." $2 + 1 ".0" }' <<<"$ORBELLE_VERSION")
probe /newer 1 "version=$newer url=https://localhost/o/r/blob/main/CHANGELOG.md"
probe /same 0 "result=0"
probe /broken 2 "result=2"
grep -q '^Orbelle/1.0 /newer' "$E2E_TMP/feed.log" || fail "the request lacked the user agent: $(cat "$E2E_TMP/feed.log")"
pass "the user agent is sent"

# The dialog without a network: the real feed host cannot be reached, and the dialog says so.
if unshare -n true 2>/dev/null; then
  unshare -n wine "$ORBELLE_SCR" /c </dev/null >"$E2E_TMP/dialog.log" 2>&1 &
  SCR_PID=$!
  wait_for_window "Orbelle Settings" 30 >/dev/null || fail "no settings dialog"
  status=
  status_id=$(dialog_control_id IDC_UPDATE_STATUS)
  for i in $(seq 1 50); do
    status=$(window_texts "Orbelle Settings" | awk -F'\t' -v id="$status_id" '$1 == id {print $4}')
    [ "$status" = "Update check failed." ] && break
    sleep 0.1
  done
  [ "$status" = "Update check failed." ] || fail "the dialog shows '$status' after 5 seconds"
  window_texts "Orbelle Settings" >/dev/null || fail "the dialog does not answer"
  mkdir -p "$E2E_ROOT/build/screenshots"
  screenshot "$E2E_ROOT/build/screenshots/update-check-failed.png"
  window_texts "Orbelle Settings" click 2 >/dev/null
  scr_wait 5
  [ "$SCR_CODE" = 0 ] || fail "the dialog ended with $SCR_CODE"
  pass "without a network the dialog shows the failed text within 5 seconds and stays responsive"
else
  echo "skipped: no network namespace here for the offline dialog"
fi
