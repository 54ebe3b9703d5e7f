#!/usr/bin/env bash
# The release package, made from clean clones of the committed tree:
#  - it refuses a working tree with changes, and a version without a change-log entry
#    before building anything;
#  - two clones at different paths give the same zip, and SHA256SUMS matches it;
#  - the zip holds exactly Orbelle.scr, orbelle-render.exe, CHANGELOG.md, README.txt, LICENSE.txt,
#    and the module in it carries the project version;
#  - signing needs a timestamp or --no-timestamp; the password reaches osslsigncode neither
#    in its arguments nor in its environment;
#  - signed with a certificate made here, osslsigncode verifies both programs, and the
#    signed module still installs and runs under wine (a throw-away prefix).
# Run by scripts/test.sh (suite "release") inside its wine session.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

version=$(sed -nE 's/^project\(Orbelle VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' "$root/CMakeLists.txt")
zip_name=Orbelle-$version-win64.zip
clone=$work/clone
other_clone=$work/elsewhere/at/another/depth/clone
git clone -q "$root" "$clone" && git clone -q "$root" "$other_clone" || fail "no clone"

make_release() {  # label, clone, release.sh arguments...
  local label=$1 from=$2; shift 2
  (cd "$from" && scripts/release.sh "$@") >"$work/$label.log" 2>&1 ||
    { tail -n 30 "$work/$label.log"; fail "release.sh $* failed"; }
  local release=$from/build/release
  [ -f "$release/$zip_name" ] || fail "release.sh $* made no $zip_name"
  (cd "$release" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match $zip_name ($label)"
  mkdir -p "$work/$label"
  cp "$release/$zip_name" "$release/SHA256SUMS" "$release/BUILDINFO.txt" "$work/$label/"
}

# Runs release.sh expecting it to stop before building, with a message matching the pattern.
expect_refusal() {  # label, pattern, release.sh arguments...
  local label=$1 pattern=$2; shift 2
  rm -rf "$clone/build/release"
  (cd "$clone" && scripts/release.sh "$@") >"$work/$label.log" 2>&1 && fail "release.sh $* went ahead ($label)"
  grep -qE -e "$pattern" "$work/$label.log" || { cat "$work/$label.log"; fail "release.sh $* gave no reason ($label)"; }
  [ ! -e "$clone/build/release/windows" ] || fail "release.sh $* built before refusing ($label)"
}

echo "local change" >>"$clone/README.md"
expect_refusal "dirty tree" "not committed"
git -C "$clone" checkout -q README.md
pass "a working tree with changes is refused"

sed -i -E 's/^(project\(Orbelle VERSION )[0-9.]+/\19.9.9/' "$clone/CMakeLists.txt"
git -C "$clone" -c user.name=test -c user.email=test@example.invalid commit -qam "version without notes" ||
  fail "no commit of a new version"
expect_refusal "no change-log entry" "no entry for 9\.9\.9"
git -C "$clone" reset -q --hard HEAD~1
pass "a version without a change-log entry fails before building"

make_release first "$clone"
make_release second "$other_clone"
cmp -s "$work/first/$zip_name" "$work/second/$zip_name" ||
  fail "two clones of one commit gave different zips: $(cat "$work/first/SHA256SUMS" "$work/second/SHA256SUMS")"
cmp -s "$work/first/BUILDINFO.txt" "$work/second/BUILDINFO.txt" || fail "the two builds report different tools"
for tool in compiler linker zip; do
  grep -q "^$tool: ." "$work/first/BUILDINFO.txt" || fail "BUILDINFO.txt names no $tool: $(cat "$work/first/BUILDINFO.txt")"
done
pass "two clones at different paths give the same zip: $(cut -d' ' -f1 "$work/first/SHA256SUMS")"

entries=$(unzip -Z1 "$work/first/$zip_name" | tr '\n' ' ')
[ "$entries" = "Orbelle.scr orbelle-render.exe CHANGELOG.md README.txt LICENSE.txt " ] || fail "the zip holds: $entries"
mkdir -p "$work/unpacked"
unzip -q "$work/first/$zip_name" -d "$work/unpacked"
file_version=$(strings -el "$work/unpacked/Orbelle.scr" | grep -A1 -x FileVersion | tail -n1)
[ "$file_version" = "$version.0" ] || fail "the module reports version '$file_version', not $version.0"
stray=$(bash "$root/tests/support/system_imports.sh" "$work/unpacked/Orbelle.scr" "$work/unpacked/orbelle-render.exe") ||
  fail "$stray"
grep -q $'\r$' "$work/unpacked/README.txt" || fail "README.txt has no CRLF line ends"
grep -q '^Orbelle on Windows' "$work/unpacked/README.txt" || fail "README.txt is not the Windows part of the README"
[ "$(tr -d '\r' <"$work/unpacked/LICENSE.txt")" = "$(cat "$root/LICENSE")" ] && grep -q $'\r$' "$work/unpacked/LICENSE.txt" ||
  fail "LICENSE.txt is not the licence with CRLF line ends"
pass "the zip holds the five files, importing only system-folder DLLs; the module reports $version"

# A self-signed code-signing certificate, its password only in the environment.
openssl req -x509 -newkey rsa:2048 -nodes -days 7 -subj "/CN=Orbelle release test" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null ||
  fail "no test certificate"
export ORBELLE_SIGN_PASSWORD=release-test-password
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.pfx" \
  -passout env:ORBELLE_SIGN_PASSWORD || fail "no test certificate file"
expect_refusal "no timestamp" "--no-timestamp" --sign "$work/cert.pfx"
ORBELLE_SIGN_PASSWORD= expect_refusal "no password" "ORBELLE_SIGN_PASSWORD" --sign "$work/cert.pfx" --no-timestamp
pass "signing without a timestamp needs --no-timestamp, and without a password stops before building"

# A stand-in osslsigncode, first on PATH, records what it is given and calls the real one.
real_signer=$(command -v osslsigncode) || fail "no osslsigncode"
mkdir -p "$work/bin"
cat >"$work/bin/osslsigncode" <<STAND_IN
#!/usr/bin/env bash
printf '%s\n' "\$@" >>"$work/signer.args"
env >>"$work/signer.env"
exec "$real_signer" "\$@"
STAND_IN
chmod +x "$work/bin/osslsigncode"
PATH=$work/bin:$PATH make_release signed "$clone" --sign "$work/cert.pfx" --no-timestamp
grep -qx sign "$work/signer.args" || fail "release.sh did not sign through the osslsigncode on PATH"
grep -qF "$ORBELLE_SIGN_PASSWORD" "$work/signer.args" && fail "the password was in osslsigncode's arguments"
grep -qF "$ORBELLE_SIGN_PASSWORD" "$work/signer.env" && fail "the password was in osslsigncode's environment"
pass "the password reaches osslsigncode in neither its arguments nor its environment"
mkdir -p "$work/signed-files"
unzip -q "$work/signed/$zip_name" -d "$work/signed-files"
for program in Orbelle.scr orbelle-render.exe; do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$work/signed-files/$program" >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log"; fail "osslsigncode does not accept the signed $program"; }
done
pass "osslsigncode accepts both signed programs"

# The signed module still installs and runs.
export ORBELLE_SCR=$work/signed-files/Orbelle.scr
source "$root/tests/e2e/lib.sh"
trap 'cleanup; rm -rf "$work"' EXIT  # lib.sh's own clean-up, and this test's folder
throwaway_prefix -screen 0 800x600x24
expect_code 0 /install /silent
cmp -s "$ORBELLE_SCR" "$WINEPREFIX/drive_c/windows/system32/Orbelle.scr" || fail "the signed module was not installed"
scr_start /s
wait_for_mapped_window 20 || fail "the signed module shows no window"
sleep 1
scr_escape_and_expect_exit
pass "the signed module installs and runs"
