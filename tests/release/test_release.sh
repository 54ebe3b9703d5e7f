#!/usr/bin/env bash
# The release package, made from clean clones of the committed tree:
#  - it refuses a working tree with changes, and a version without a change-log entry
#    before building anything;
#  - two clones at different paths give the same zip, and SHA256SUMS matches it;
#  - the zip holds exactly Orbelle.scr, orbelle-render.exe, CHANGELOG.md, README.txt, LICENSE.txt,
#    and the module in it carries the project version;
#  - signing needs a timestamp or --no-timestamp, and a password;
#  - it signs with the osslsigncode installed here and with Debian 12's own 2.5 (whose
#    .deb is fetched once into ~/.cache/orbelle), the password given in the environment
#    or typed at the prompt; both tools verify what either signed;
#  - the password is in no argument and no environment of the programs the script starts,
#    from its first (dirname) to osslsigncode, and not in its output, even with a trace
#    inherited (bash -x; SHELLOPTS with xtrace and allexport);
#  - a wrong password fails with osslsigncode's own words on standard error;
#  - a commit made during the build changes nothing in the package;
#  - the signed module still installs and runs under wine (a throw-away prefix).
# Two full builds for the reproducibility, one for the signed package that runs under
# wine; the other runs take the programs of the first build instead of building them again.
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

# Standard input is never the terminal the test may run in: release.sh would ask there.
make_release() {  # label, clone, command (scripts/release.sh and its arguments, or what runs it)...
  local label=$1 from=$2; shift 2
  (cd "$from" && "$@") </dev/null >"$work/$label.log" 2>&1 ||
    { tail -n 30 "$work/$label.log"; fail "$* failed"; }
  local release=$from/build/release
  [ -f "$release/$zip_name" ] || fail "$* made no $zip_name"
  (cd "$release" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match $zip_name ($label)"
  mkdir -p "$work/$label"
  cp "$release/$zip_name" "$release/SHA256SUMS" "$release/BUILDINFO.txt" "$work/$label/"
}

# Runs release.sh expecting it to stop before building, with a message matching the pattern.
expect_refusal() {  # label, pattern, release.sh arguments...
  local label=$1 pattern=$2; shift 2
  rm -rf "$clone/build/release"
  (cd "$clone" && scripts/release.sh "$@") </dev/null >"$work/$label.log" 2>&1 && fail "release.sh $* went ahead ($label)"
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

make_release first "$clone" scripts/release.sh
make_release second "$other_clone" scripts/release.sh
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

# A self-signed code-signing certificate.
password=release-test-password
openssl req -x509 -newkey rsa:2048 -nodes -days 7 -subj "/CN=Orbelle release test" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null ||
  fail "no test certificate"
ORBELLE_SIGN_PASSWORD=$password openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" \
  -out "$work/cert.pfx" -passout env:ORBELLE_SIGN_PASSWORD || fail "no test certificate file"
ORBELLE_SIGN_PASSWORD=$password expect_refusal "no timestamp" "--no-timestamp" --sign "$work/cert.pfx"
ORBELLE_SIGN_PASSWORD= expect_refusal "no password" "ORBELLE_SIGN_PASSWORD" --sign "$work/cert.pfx" --no-timestamp
pass "signing without a timestamp needs --no-timestamp, and without a password stops before building"

# Debian 12's own osslsigncode, whatever this machine has installed (a backport may be
# newer). Its .deb is kept outside the clone, so that later runs download nothing.
old_signer_version=2.5-4  # bookworm/main in `apt-cache madison osslsigncode`
deb_cache=${XDG_CACHE_HOME:-${HOME:?}/.cache}/orbelle
old_signer_deb=$deb_cache/osslsigncode_${old_signer_version}_$(dpkg --print-architecture).deb
download_old_signer() {
  rm -rf "$work/download" && mkdir -p "$work/download" &&
    (cd "$work/download" && apt-get download "osslsigncode=$old_signer_version") >>"$work/download.log" 2>&1
}
if [ ! -s "$old_signer_deb" ]; then
  # The package lists may not know that version yet.
  download_old_signer || {
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq >>"$work/download.log" 2>&1 && download_old_signer
  } || { cat "$work/download.log"; fail "no osslsigncode $old_signer_version from the package archive"; }
  mkdir -p "$deb_cache" && mv "$work/download/"*.deb "$old_signer_deb" || fail "no room for the .deb in $deb_cache"
fi
dpkg-deb -x "$old_signer_deb" "$work/old-signer" || fail "$old_signer_deb does not unpack"
old_bin=$work/old-signer/usr/bin
"$old_bin/osslsigncode" --version >"$work/old-signer.log" 2>&1 && grep -q '^osslsigncode 2\.5' "$work/old-signer.log" ||
  { cat "$work/old-signer.log"; fail "Debian 12's osslsigncode does not run here"; }
real_signer=$(command -v osslsigncode) || fail "no osslsigncode"
real_signer_version=$("$real_signer" --version 2>&1 | head -n1)  # "osslsigncode 2.9, using:"

# Stand-ins, first on PATH, for programs that release.sh starts from its first lines
# (dirname) to its last (zip): each records its arguments and its environment as it got
# them, then runs the next of its name on PATH.
children=$work/children.log
recorded=(dirname git cmake zip osslsigncode)
# The last line of a stand-in in a folder: the next program of its name on PATH, with the
# folder taken out of PATH wherever it stands (pyenv's python3, for one, puts its own first).
run_next() {  # folder, name
  printf 'path=":$PATH:"; path=${path//":%s:"/:}; path=${path#:}; PATH=${path%%:} exec %s "$@"\n' "$1" "$2"
}
mkdir -p "$work/record"
for name in "${recorded[@]}"; do
  cat >"$work/record/$name" <<STAND_IN
#!/usr/bin/env bash
{ echo "== $name"; printf '%s\n' "\$@"; tr '\0' '\n' </proc/\$\$/environ; echo; } >>"$children"
$(run_next "$work/record" "$name")
STAND_IN
  chmod +x "$work/record/$name"
done
# For the runs that test what comes before and after the build, a cmake that hands over
# the programs of the first build instead of building them again.
mkdir -p "$work/prebuilt"
cat >"$work/prebuilt/cmake" <<PREBUILT
#!/usr/bin/env bash
case \$1 in
  -S) ;;
  --build) mkdir -p "\$2" && cp "$work/unpacked/Orbelle.scr" "$work/unpacked/orbelle-render.exe" "\$2/" ;;
  *) exec "$(command -v cmake)" "\$@" ;;
esac
PREBUILT
chmod +x "$work/prebuilt/cmake"

# A commit made while the build runs reaches neither the package nor BUILDINFO.txt: the
# same commit gives the same bytes as the first build.
mkdir -p "$work/committer"
cat >"$work/committer/cmake" <<COMMITTER
#!/usr/bin/env bash
if [ "\$1" = --build ]; then
  echo "a later line" >>CHANGELOG.md
  git -c user.name=test -c user.email=test@example.invalid commit -qam "committed during the build"
fi
$(run_next "$work/committer" cmake)
COMMITTER
chmod +x "$work/committer/cmake"
PATH=$work/committer:$work/prebuilt:$PATH make_release mid-build-commit "$other_clone" scripts/release.sh
[ "$(git -C "$other_clone" log -1 --format=%s)" = "committed during the build" ] || fail "no commit during the build"
git -C "$other_clone" reset -q --hard HEAD~1
cmp -s "$work/first/BUILDINFO.txt" "$work/mid-build-commit/BUILDINFO.txt" ||
  fail "a commit during the build reached BUILDINFO.txt: $(diff "$work/first/BUILDINFO.txt" "$work/mid-build-commit/BUILDINFO.txt")"
cmp -s "$work/first/$zip_name" "$work/mid-build-commit/$zip_name" || fail "a commit during the build changed the zip"
pass "a commit made during the build changes neither the package nor BUILDINFO.txt"

# The secret in no argument or environment of the programs started, nor in the files
# given (what release.sh printed); the stand-ins saw the programs named.
expect_secret_kept() {  # label, secret, programs that must have run, files...
  local label=$1 secret=$2 programs=$3 name; shift 3
  for name in $programs; do
    grep -qx "== $name" "$children" || fail "release.sh ran no $name through the stand-in ($label)"
  done
  local leaks
  leaks=$(grep -lF -e "$secret" "$children" "$@") &&
    fail "the password is in $(sed "s|^$children\$|an argument or the environment of a program started|" <<<"$leaks") ($label)"
  mv "$children" "$work/$label.children"
}

verify_signed() {  # label
  local name=$1 verifier program
  mkdir -p "$work/$name-files"
  unzip -q "$work/$name/$zip_name" -d "$work/$name-files"
  for verifier in "$real_signer" "$old_bin/osslsigncode"; do
    for program in Orbelle.scr orbelle-render.exe; do
      "$verifier" verify -CAfile "$work/cert.pem" -in "$work/$name-files/$program" >"$work/verify.log" 2>&1 ||
        { cat "$work/verify.log"; fail "$verifier does not accept $program ($name)"; }
    done
  done
}

# Built and signed with the installed osslsigncode, the password in the environment and
# the script traced from its first line.
ORBELLE_SIGN_PASSWORD=$password PATH=$work/record:$PATH \
  make_release signed "$clone" bash -x scripts/release.sh --sign "$work/cert.pfx" --no-timestamp
expect_secret_kept signed "$password" "${recorded[*]}" "$work/signed.log"
grep -qxF "signing: $real_signer_version" "$work/signed/BUILDINFO.txt" ||
  fail "BUILDINFO.txt names another signer than $real_signer_version: $(cat "$work/signed/BUILDINFO.txt")"
verify_signed signed
pass "signed by ${real_signer_version%%,*}, the password in the environment, traced by bash -x; it leaked nowhere"

# Signed with osslsigncode 2.5, the password typed at the prompt, with a trace and allexport
# inherited through SHELLOPTS.
printf '%s\n' "$password" >"$work/answer"
PATH=$work/record:$work/prebuilt:$old_bin:$PATH make_release signed-2.5 "$other_clone" \
  python3 "$root/tests/release/answer_prompt.py" "$work/answer" "$work/screen" \
  env -u ORBELLE_SIGN_PASSWORD SHELLOPTS=allexport:xtrace scripts/release.sh --sign "$work/cert.pfx" --no-timestamp
grep -q "^Password of .*cert.pfx: " "$work/signed-2.5.log" || fail "release.sh did not ask for the password"
expect_secret_kept signed-2.5 "$password" "${recorded[*]}" "$work/signed-2.5.log" "$work/screen"
grep -q '^signing: osslsigncode 2\.5' "$work/signed-2.5/BUILDINFO.txt" ||
  fail "the package was not signed by osslsigncode 2.5: $(cat "$work/signed-2.5/BUILDINFO.txt")"
verify_signed signed-2.5
pass "signed by osslsigncode $old_signer_version, the password typed unseen at the prompt under SHELLOPTS=allexport:xtrace; it leaked nowhere"
pass "both osslsigncode versions accept what either signed"

# A wrong password: osslsigncode 2.5 says why on standard output, which must reach
# standard error, and the release stops.
wrong=not-the-password
rm -rf "$clone/build/release"
(cd "$clone" && ORBELLE_SIGN_PASSWORD=$wrong PATH=$work/record:$work/prebuilt:$old_bin:$PATH \
  scripts/release.sh --sign "$work/cert.pfx" --no-timestamp) </dev/null >"$work/wrong.out" 2>"$work/wrong.err" &&
  fail "release.sh went ahead with a wrong password"
grep -q "Wrong password" "$work/wrong.err" ||
  { cat "$work/wrong.out" "$work/wrong.err"; fail "a failed signing did not show osslsigncode's words on standard error"; }
[ ! -e "$clone/build/release/$zip_name" ] || fail "a failed signing still made $zip_name"
expect_secret_kept wrong "$wrong" "dirname git cmake osslsigncode" "$work/wrong.out" "$work/wrong.err"
pass "a wrong password stops the release with osslsigncode's own words"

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
