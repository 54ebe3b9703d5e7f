#!/usr/bin/env bash
# Times the kernel of two orbelle_bench binaries against each other on one
# machine: BM_KernelVector of every view, the two binaries in turn for a few
# rounds, the best CPU time of each kept (a shared machine whose speed drifts
# then treats them alike). Prints, per view, before/after as a speed-up.
# Usage: scripts/bench_ab.sh BEFORE_BENCH AFTER_BENCH [rounds [views]]
#   rounds: default 5; views: a regex of view numbers, default all (e.g. '[123]')
# The environment passes through, so ORBELLE_SIMD=avx2 times the AVX2 path.
set -euo pipefail
before=$1 after=$2 rounds=${3:-5} views=${4:-[0-9]+}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((round = 0; round < rounds; ++round)); do
  for side in before after; do
    "${!side}" --benchmark_filter="^BM_KernelVector/${views}\$" --benchmark_format=csv 2>/dev/null \
      | awk -F, 'NR > 1 { gsub(/"/, "", $1); print $1, $4 }' >>"$out/$side"
  done
done
# Best real time per benchmark name, then the ratio.
best() { sort -k1,1 -k2,2g "$1" | awk '!seen[$1]++'; }
join <(best "$out/before") <(best "$out/after") \
  | awk '{ printf "%-28s before %9.2f ms  after %9.2f ms  x%.3f\n", $1, $2, $3, $2 / $3 }'
