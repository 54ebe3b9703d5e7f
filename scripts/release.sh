#!/usr/bin/env bash
{ set +x; } 2>/dev/null
# Before anything else: a trace inherited from the caller (bash -x, SHELLOPTS=xtrace)
# would print the signing password, and allexport would put it back into the environment.
set +a
declare +x sign_password=${ORBELLE_SIGN_PASSWORD-}
unset ORBELLE_SIGN_PASSWORD ZIPOPT
# Builds the release package of the committed tree (HEAD), and only from a clean
# working tree, so the package is what the commit says:
#   build/release/Orbelle-<version>-win64.zip   Orbelle.scr, orbelle-render.exe,
#                                               CHANGELOG.md, README.txt, LICENSE.txt
#   build/release/SHA256SUMS                    the zip's checksum
#   build/release/BUILDINFO.txt                 the commit and the versions of the tools
# Two runs from the same commit give the same bytes, wherever the clone lies: times
# come from the commit (SOURCE_DATE_EPOCH), the Windows build writes no link time and
# no folder of the build into the programs (cmake/Windows.cmake and -ffile-prefix-map
# here), the archive is taken without line-end conversion, and the zip's entries have a
# fixed order, time and mode, whatever ZIPOPT holds. The packaged tree's own scripts do
# the work (its dependencies, its change-log check, its README.txt), not the working
# tree's. HEAD is read once: a commit made while the build runs changes nothing in it.
#
#   scripts/release.sh [--sign cert.pfx (--timestamp URL | --no-timestamp)]
#
# --sign signs both programs with Authenticode (osslsigncode, Debian 12's 2.5 or later).
# The certificate's password is asked for on the terminal, or, for scripted use, taken
# from ORBELLE_SIGN_PASSWORD; never from the command line. The lines above take the
# variable out of the environment before any other command runs, so no program started
# here inherits it, and the password reaches osslsigncode only on its standard input.
# A signature should carry an RFC 3161 timestamp (--timestamp), or it ends with the
# certificate; --no-timestamp signs without one, on purpose (tests, trial builds).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { echo "usage: scripts/release.sh [--sign cert.pfx (--timestamp URL | --no-timestamp)]" >&2; exit 2; }
cert= timestamp_url= no_timestamp=
while (($#)); do
  case $1 in
    --sign) cert=$(realpath "${2:?--sign needs a certificate file}"); shift 2 ;;
    --timestamp) timestamp_url=${2:?--timestamp needs an address}; shift 2 ;;
    --no-timestamp) no_timestamp=1; shift ;;
    *) usage ;;
  esac
done
if [ -n "$cert" ]; then
  [ -f "$cert" ] || { echo "no certificate file $cert" >&2; exit 2; }
  [ -n "$timestamp_url" ] || [ -n "$no_timestamp" ] ||
    { echo "--sign needs --timestamp URL (or --no-timestamp to sign without one)" >&2; exit 2; }
  [ -z "$timestamp_url" ] || [ -z "$no_timestamp" ] || { echo "--timestamp and --no-timestamp exclude each other" >&2; exit 2; }
else
  [ -z "$timestamp_url$no_timestamp" ] || { echo "--timestamp and --no-timestamp go with --sign" >&2; exit 2; }
fi

git_() { git -C "$root" -c core.autocrlf=false "$@"; }
# The one commit this package is made of, whatever HEAD becomes while it is built.
commit=$(git_ rev-parse --verify 'HEAD^{commit}')
if [ -n "$(git_ status --porcelain)" ]; then
  echo "the working tree has changes that are not committed; the package is made of the commit only:" >&2
  git_ status --short >&2
  exit 1
fi

# Asked for last, after every check that can refuse, and before the long build.
if [ -n "$cert" ]; then
  if [ -z "$sign_password" ] && [ -t 0 ]; then
    read -rs -p "Password of $cert: " sign_password || true
    echo >&2
  fi
  [ -n "$sign_password" ] ||
    { echo "signing needs the certificate's password: from the terminal, or in ORBELLE_SIGN_PASSWORD" >&2; exit 2; }
fi

out=$root/build/release
rm -rf "$out"
mkdir -p "$out/source" "$out/package"

# The committed tree only, at a fixed place, so paths in the build never differ.
git_ archive --format=tar "$commit" | tar -x -C "$out/source"
source=$out/source
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git_ log -1 --format=%ct "$commit")
version=$(sed -nE 's/^project\(Orbelle VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }

"$source/scripts/deps.sh"
bash "$source/tests/changelog_test.sh" "$source" "$version" ||
  { echo "the change logs have no entry for $version: nothing was built" >&2; exit 1; }

# The source folder is mapped by cmake/Windows.cmake; this maps the build folder, where
# generated files live, so that neither path of this clone reaches the programs.
prefix_map="-ffile-prefix-map=$out/windows=build"
mp_prefix=$("$source/scripts/mingw-mp.sh")
cmake -S "$source" -B "$out/windows" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" -DORBELLE_MINGW_MP="$mp_prefix" \
  -DCMAKE_C_FLAGS="$prefix_map" -DCMAKE_CXX_FLAGS="$prefix_map" >/dev/null
cmake --build "$out/windows" -j "$(nproc)" --target Orbelle orbelle-render

package=$out/package
cp "$out/windows/Orbelle.scr" "$out/windows/orbelle-render.exe" "$source/CHANGELOG.md" "$package/"
"$source/scripts/windows-readme.sh" "$source/README.md" >"$package/README.txt"
sed 's/$/\r/' "$source/LICENSE" >"$package/LICENSE.txt"

if [ -n "$cert" ]; then
  for program in Orbelle.scr orbelle-render.exe; do
    stamp=(-time "$SOURCE_DATE_EPOCH")
    [ -z "$timestamp_url" ] || stamp=(-ts "$timestamp_url")
    # /dev/stdin, not "-": osslsigncode 2.5 (Debian 12) opens the name as a file, and
    # only 2.9 reads "-" as standard input. It tells of a failure on standard output
    # or standard error, by version: both are kept, and shown only if it fails.
    if ! said=$(printf '%s' "$sign_password" |
      osslsigncode sign -pkcs12 "$cert" -readpass /dev/stdin -n Orbelle -h sha256 "${stamp[@]}" \
        -in "$package/$program" -out "$package/$program.signed" 2>&1); then
      printf '%s\n' "$said" >&2
      echo "osslsigncode could not sign $program with $cert" >&2
      exit 1
    fi
    mv "$package/$program.signed" "$package/$program"
  done
fi

zip_name=Orbelle-$version-win64.zip
files=(Orbelle.scr orbelle-render.exe CHANGELOG.md README.txt LICENSE.txt)
(
  cd "$package"
  chmod 0644 "${files[@]}"
  touch -d "@$SOURCE_DATE_EPOCH" "${files[@]}"
  # -X: no owner ids or extra time fields; the DOS times are read in UTC.
  TZ=UTC zip -X -q "$out/$zip_name" "${files[@]}"
)
(cd "$out" && sha256sum "$zip_name" >SHA256SUMS)
{
  echo "commit: $commit"
  echo "compiler: $(x86_64-w64-mingw32-g++-posix --version | head -n1)"
  echo "linker: $(x86_64-w64-mingw32-ld --version | head -n1)"
  echo "resource compiler: $(x86_64-w64-mingw32-windres --version | head -n1)"
  echo "cmake: $(cmake --version | head -n1)"
  echo "GMP, MPFR: $(basename "$mp_prefix")"
  echo "zip: $(zip -v | sed -n 2p)"
  [ -z "$cert" ] || echo "signing: $(osslsigncode --version 2>&1 | head -n1)"
} >"$out/BUILDINFO.txt"
echo "$out/$zip_name"
cat "$out/SHA256SUMS"
