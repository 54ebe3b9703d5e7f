#!/usr/bin/env bash
# cmake --install and the Debian package put the program and its settings
# description where XScreenSaver looks; lintian finds no error in the package.
source "$(dirname "$0")/lib.sh"

cmake --install "$ORBELLE_BUILD" --prefix "$TEST_TMP/installed/usr" >/dev/null || fail "cmake --install failed"
[ -x "$TEST_TMP/installed/usr/libexec/xscreensaver/orbelle" ] || fail "cmake --install: no libexec/xscreensaver/orbelle"
[ -f "$TEST_TMP/installed/usr/share/xscreensaver/config/orbelle.xml" ] || fail "cmake --install: no orbelle.xml"
[ -f "$TEST_TMP/installed/usr/share/man/man6/orbelle.6.gz" ] || fail "cmake --install: no man6/orbelle.6.gz"
MANWIDTH=80 man -l "$TEST_TMP/installed/usr/share/man/man6/orbelle.6.gz" >"$TEST_TMP/man.txt" 2>"$TEST_TMP/man.err" ||
  fail "man -l cannot render the manual page: $(cat "$TEST_TMP/man.err")"
[ -s "$TEST_TMP/man.err" ] && fail "man -l warns: $(cat "$TEST_TMP/man.err")"
for section in NAME SYNOPSIS OPTIONS ENVIRONMENT 'EXIT STATUS' FILES; do
  grep -q "^$section" "$TEST_TMP/man.txt" || fail "the manual page has no $section section"
done
pass "cmake --install: libexec/xscreensaver/orbelle, share/xscreensaver/config/orbelle.xml and the manual page"

version=$(sed -nE 's/^project\(Orbelle VERSION ([0-9.]+).*/\1/p' "$LINUX_TESTS/../../CMakeLists.txt")
(cd "$ORBELLE_BUILD" && cpack -G DEB -B "$TEST_TMP/package" >/dev/null 2>&1) || fail "cpack -G DEB failed"
deb=$TEST_TMP/package/orbelle_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$TEST_TMP/package")"
dpkg-deb -f "$deb" Depends | grep -q 'libcairo2' || fail "the runtime dependencies are not declared: $(dpkg-deb -f "$deb" Depends)"
dpkg -x "$deb" "$TEST_TMP/root"
[ -x "$TEST_TMP/root/usr/libexec/xscreensaver/orbelle" ] || fail "the package has no /usr/libexec/xscreensaver/orbelle"
[ -f "$TEST_TMP/root/usr/share/man/man6/orbelle.6.gz" ] || fail "the package has no manual page"
python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); assert r.get("name") == "orbelle"' \
  "$TEST_TMP/root/usr/share/xscreensaver/config/orbelle.xml" || fail "the package's orbelle.xml is not the module's description"
"$TEST_TMP/root/usr/libexec/xscreensaver/orbelle" --speed 0 2>/dev/null; [ $? -eq 2 ] || fail "the packaged program does not run"
pass "$(basename "$deb") unpacks to /usr/libexec/xscreensaver/orbelle and /usr/share/xscreensaver/config/orbelle.xml"

lintian --no-tag-display-limit "$deb" >"$TEST_TMP/lintian.txt" 2>&1
grep -q '^E:' "$TEST_TMP/lintian.txt" && fail "lintian: $(grep '^E:' "$TEST_TMP/lintian.txt")"
pass "lintian reports no error ($(grep -c '^W:' "$TEST_TMP/lintian.txt") warnings)"
