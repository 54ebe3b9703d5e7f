#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer + UBSan) and runs
# each for a bounded time. Usage: scripts/fuzz.sh [seconds per target]   (default: 30)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
out=$root/build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I"$root")

build() {  # target, portable sources...
  local target=$1; shift
  clang++ "${flags[@]}" "$root/tests/fuzz/$target.cpp" "${@/#/$root/}" -o "$out/$target"
}
build feed_reader_fuzz engine/update/release_feed.cpp engine/install/file_version.cpp engine/text/utf8.cpp engine/text/text_format.cpp
build command_line_fuzz engine/run/command_line.cpp engine/text/ui_language.cpp fractal/content/content_options.cpp

status=0
for target in feed_reader_fuzz command_line_fuzz; do
  corpus=$out/$target.corpus
  mkdir -p "$corpus"
  echo "fuzzing $target for ${seconds}s"
  if ! (cd "$out" && ASAN_OPTIONS=detect_leaks=1 "./$target" -max_total_time="$seconds" -max_len=12000 \
        -dict="$root/tests/fuzz/$target.dict" -print_final_stats=0 "$corpus" >"$out/$target.log" 2>&1); then
    tail -n 40 "$out/$target.log"
    status=1
  fi
  grep -E '^Done [0-9]+ runs' "$out/$target.log" || true
done
exit $status
