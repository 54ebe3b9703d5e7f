#!/usr/bin/env bash
# orbelle-render.exe renders a view at 1e-100, far past the precision of doubles,
# sample for sample as the Linux build's orbelle-render renders it: the same
# reference orbit (its GMP and MPFR are built from the same sources) and the same
# perturbation. The counts are compared bit for bit, and the pixels too.
source "$E2E_LIB"
: "${ORBELLE_RENDER:?}" "${ORBELLE_NATIVE_RENDER:?}"
if [ ! -x "$ORBELLE_NATIVE_RENDER" ]; then
  echo "skipped: no Linux build to compare with at $ORBELLE_NATIVE_RENDER (scripts/build.sh native)"
  exit 77
fi

# A minibrot of period 136 near the tip c = i, with spirals of escaped samples around it.
re=0.00000000000000000000000000000000000000000000000000029841184986255038552524472823895706675992676009742217549367166162283384911
im=1.00000000000000000000000000000000000000000000000000310500199216331821865264130428246821287368747707546729582291852305609421895
view=(--center "$re,$im" --height 1e-100 --iterations 20000 --size 48x27 --threads 2)

"$ORBELLE_NATIVE_RENDER" "${view[@]}" --counts "$E2E_TMP/linux.counts" --raw "$E2E_TMP/linux.raw" \
  </dev/null >/dev/null 2>"$E2E_TMP/linux.err" || fail "the Linux build could not render the view: $(tail -3 "$E2E_TMP/linux.err")"
code=0
timeout 120 wine "$ORBELLE_RENDER" "${view[@]}" --counts "$(win_path "$E2E_TMP/windows.counts")" \
  --raw "$(win_path "$E2E_TMP/windows.raw")" </dev/null >/dev/null 2>"$E2E_TMP/windows.err" || code=$?
[ "$code" = 0 ] || fail "orbelle-render.exe returned $code: $(tail -3 "$E2E_TMP/windows.err")"

# A picture of one colour would match however wrong both were: the view must
# show the minibrot and detail around it.
python3 - "$E2E_TMP/linux.counts" <<'EOF' || fail "the Linux build's view is not the minibrot with detail around it"
import struct, sys
data = open(sys.argv[1], "rb").read()
counts = struct.unpack("<%df" % (len(data) // 4), data)
assert len(counts) == 96 * 54, len(counts)
assert counts[27 * 96 + 48] == 20000.0, counts[27 * 96 + 48]
escaped = [c for c in counts if c < 20000.0]
assert len(escaped) > len(counts) // 4 and len(set(escaped)) > len(escaped) // 2, (len(escaped), len(set(escaped)))
EOF

first_difference() {   # file, file: the first differing sample, numbered from 0
  cmp "$1" "$2" 2>&1 | awk '{ sub(",", "", $5); print int(($5 - 1) / 4) }'
}
cmp -s "$E2E_TMP/linux.counts" "$E2E_TMP/windows.counts" ||
  fail "the counts differ from the Linux build's, first at sample $(first_difference "$E2E_TMP/linux.counts" "$E2E_TMP/windows.counts")"
pass "every sample's count at 1e-100 is the Linux build's"
cmp -s "$E2E_TMP/linux.raw" "$E2E_TMP/windows.raw" ||
  fail "the pixels differ from the Linux build's, first at pixel $(first_difference "$E2E_TMP/linux.raw" "$E2E_TMP/windows.raw")"
pass "every pixel at 1e-100 is the Linux build's"
