#!/usr/bin/env bash
# Cross-builds GMP and MPFR for 64-bit Windows with mingw-w64, static only, from
# Debian's own source packages of the versions the native build links, and
# prints the install prefix. The prefix is cached per version outside the clone,
# so only the first run on a machine builds anything.
#
# The sources come through a private apt setup under the cache folder (its own
# source list, lists and package cache): no root, and the system's apt is untouched.
# Usage: prefix=$(scripts/mingw-mp.sh)      (the build's log goes to stderr)
set -euo pipefail

host=x86_64-w64-mingw32
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orbelle/mingw-mp
jobs=${ORBELLE_JOBS:-2}

# The source package an installed package was built from: "name version".
source_of() { dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1"; }
# The upstream part of a Debian version: no epoch, no Debian revision.
upstream() { sed -e 's/^[0-9]*://' -e 's/-[^-]*$//' <<<"$1"; }

read -r gmp gmp_version < <(source_of libgmp-dev)
read -r mpfr mpfr_version < <(source_of libmpfr-dev)
prefix=$cache/gmp-$(upstream "$gmp_version")_mpfr-$(upstream "$mpfr_version")
if [ -f "$prefix/lib/libmpfr.a" ]; then
  echo "$prefix"
  exit 0
fi

# deb-src entries for the archives the system installs from: each of its deb822
# stanzas again, for source packages.
private_sources() {   # folder to write sources.list.d into
  mkdir -p "$1"
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$file" > "$1/$(basename "$file")"
  done
  # One-line sources lists, if the system uses those.
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n 's/^deb \(.*\)/deb-src \1/p' > "$1/../sources.list" || true
}

# apt-get's options for the private setup, whose lists it brings up to date.
private_apt() {
  local apt=$cache/apt
  mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial"
  private_sources "$apt/etc/sources.list.d"
  apt_options=(-o Dir::Etc::SourceList="$apt/etc/sources.list" -o Dir::Etc::SourceParts="$apt/etc/sources.list.d"
               -o Dir::State="$apt/state" -o Dir::Cache="$apt/cache")
  # Root's downloads would otherwise go through the _apt user, which cannot write here.
  [ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
  apt-get "${apt_options[@]}" -qq update >&2
}

# Downloads and unpacks one source package of one version into the current folder.
fetch_source() {   # source package, version
  apt-get "${apt_options[@]}" -qq source --download-only "$1=$2" >&2
  dpkg-source -x "$1"_*.dsc "$1" >&2
}

# configure, make, make install for the host, static only, staged under $stage.
build_package() {   # source folder, configure args...
  local source=$1; shift
  (cd "$source" &&
   ./configure --build="$(gcc -dumpmachine)" --host=$host --prefix="$prefix" \
     --enable-static --disable-shared CC=$host-gcc-posix "$@" >&2 &&
   make -j"$jobs" >&2 &&
   make install DESTDIR="$stage" >&2)
}

mkdir -p "$cache"
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/stage
cd "$work"
private_apt
fetch_source "$gmp" "$gmp_version"
fetch_source "$mpfr" "$mpfr_version"
# A host of plain x86_64 keeps GMP on its generic x86-64 assembly, not the build
# machine's processor: the programs must run on any x86-64. GMP's own C flags
# would still say -march=k8 (which lets GCC use 3DNow! prefetches), and MPFR's,
# when cross-compiling, -g: debug information would carry this scratch folder's
# name into the programs.
cflags="-O2 -m64 -march=x86-64 -mtune=generic"
# Debian's patches to GMP change configure.ac and Makefile.am (its source has
# no doc/), and Debian's build regenerates the scripts from them; so does this.
(cd "$gmp" && autoreconf -fi >&2)
build_package "$gmp" CFLAGS="$cflags"
build_package "$mpfr" --with-gmp="$stage$prefix" CFLAGS="$cflags"
rm -rf "$prefix"
mv "$stage$prefix" "$prefix"
echo "$prefix"
