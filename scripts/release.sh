#!/usr/bin/env bash
# Builds the release package of the committed tree (HEAD; changes not committed
# are left out):
#   build/release/Orbelle-<version>-win64.zip   Orbelle.scr, orbelle-render.exe,
#                                               CHANGELOG.md, README.txt, LICENSE.txt
#   build/release/SHA256SUMS                    the zip's checksum
# Two runs from the same commit give the same bytes: times come from the commit
# (SOURCE_DATE_EPOCH), the Windows build writes no link time and no build folder
# into the programs (cmake/Windows.cmake), and the zip's entries have a fixed
# order, time and mode.
#
#   scripts/release.sh [--sign cert.pfx [--timestamp URL]]
#
# --sign signs both programs with Authenticode (osslsigncode); the certificate's
# password comes from ORBELLE_SIGN_PASSWORD, never from the command line. An
# RFC 3161 timestamp is added only with --timestamp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cert= timestamp_url=
while (($#)); do
  case $1 in
    --sign) cert=$(realpath "${2:?--sign needs a certificate file}"); shift 2 ;;
    --timestamp) timestamp_url=${2:?--timestamp needs an address}; shift 2 ;;
    *) echo "usage: scripts/release.sh [--sign cert.pfx [--timestamp URL]]" >&2; exit 2 ;;
  esac
done
[ -z "$timestamp_url" ] || [ -n "$cert" ] || { echo "--timestamp goes with --sign" >&2; exit 2; }
[ -z "$cert" ] || [ -f "$cert" ] || { echo "no certificate file $cert" >&2; exit 2; }

"$root/scripts/deps.sh"

out=$root/build/release
rm -rf "$out"
mkdir -p "$out/source" "$out/package"

# The committed tree only, at a fixed place, so paths in the build never differ.
git -C "$root" archive --format=tar HEAD | tar -x -C "$out/source"
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct HEAD)
version=$(sed -nE 's/^project\(Orbelle VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' "$out/source/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }

cmake -S "$out/source" -B "$out/windows" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$out/source/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$out/windows" -j "$(nproc)" --target Orbelle orbelle-render

package=$out/package
cp "$out/windows/Orbelle.scr" "$out/windows/orbelle-render.exe" "$out/source/CHANGELOG.md" "$package/"
"$root/scripts/windows-readme.sh" "$out/source/README.md" >"$package/README.txt"
sed 's/$/\r/' "$out/source/LICENSE" >"$package/LICENSE.txt"

if [ -n "$cert" ]; then
  : "${ORBELLE_SIGN_PASSWORD:?must hold the password of the certificate}"
  for program in Orbelle.scr orbelle-render.exe; do
    stamp=(-time "$SOURCE_DATE_EPOCH")
    [ -z "$timestamp_url" ] || stamp=(-ts "$timestamp_url")
    printf '%s' "$ORBELLE_SIGN_PASSWORD" |
      osslsigncode sign -pkcs12 "$cert" -readpass - -n Orbelle -h sha256 "${stamp[@]}" \
        -in "$package/$program" -out "$package/$program.signed" >/dev/null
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
echo "$out/$zip_name"
cat "$out/SHA256SUMS"
