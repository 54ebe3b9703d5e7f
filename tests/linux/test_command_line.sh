#!/usr/bin/env bash
# A bad option value: one line naming the option and its range, exit 2; help: exit 0.
# A processor without AVX2 (an emulated Nehalem): one line, exit 1, no illegal instruction.
source "$(dirname "$0")/lib.sh"

while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  "$ORBELLE" $args >"$TEST_TMP/out" 2>"$TEST_TMP/err"
  status=$?
  [ "$status" -eq 2 ] || fail "$args: exit status $status, not 2"
  [ "$(cat "$TEST_TMP/err")" = "orbelle: $message" ] || fail "$args: said '$(cat "$TEST_TMP/err")'"
done <<'CASES'
--speed 11|--speed expects a whole number from 1 to 10, got '11'
--style 9|--style expects a whole number from 0 to 5, got '9'
--route 0|--route expects a whole number from 1 to 39, got '0'
--seed -1|--seed expects a whole number from 0 to 4294967295, got '-1'
--fast|unknown option '--fast'
CASES
pass "bad values: exit 2 and the option's range"

for help in -h --help -help; do
  "$ORBELLE" $help >"$TEST_TMP/out" 2>"$TEST_TMP/err" || fail "$help: exit status $?, not 0"
  grep -q '^Usage: orbelle' "$TEST_TMP/out" || fail "$help printed: $(head -2 "$TEST_TMP/out")"
done
pass "-h, --help and -help print the help and exit 0"

# Every argument the settings program may pass (orbelle.xml, a slider at its default) is one the module takes.
xml_args() {
  python3 - "$LINUX_TESTS/../../app/x11/orbelle.xml" <<'EOF'
import sys, xml.etree.ElementTree as tree
for element in tree.parse(sys.argv[1]).getroot().iter():
    for name in ("arg", "arg-set", "arg-unset"):
        if element.get(name):
            print(element.get(name).replace("%", element.get("default", "")))
EOF
}
count=0
while read -r args; do
  # shellcheck disable=SC2086
  "$ORBELLE" $args --help >/dev/null 2>"$TEST_TMP/err" || fail "orbelle.xml passes '$args': $(cat "$TEST_TMP/err")"
  count=$((count + 1))
done < <(xml_args)
[ "$count" -gt 0 ] || fail "read no arguments from orbelle.xml"
pass "the module takes every argument of orbelle.xml"

qemu-x86_64 -cpu Nehalem "$ORBELLE" --help >"$TEST_TMP/out" 2>"$TEST_TMP/err"
status=$?
[ "$status" -eq 1 ] || fail "on a Nehalem: exit status $status, not 1 ($(cat "$TEST_TMP/err"))"
[ "$(cat "$TEST_TMP/err")" = "orbelle: this processor lacks AVX2 and FMA, which Orbelle needs" ] ||
  fail "on a Nehalem it said '$(cat "$TEST_TMP/err")'"
[ -s "$TEST_TMP/out" ] && fail "on a Nehalem it went on to print: $(head -1 "$TEST_TMP/out")"
pass "on a processor without AVX2: one line and exit 1"
