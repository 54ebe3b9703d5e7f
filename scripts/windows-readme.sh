#!/usr/bin/env bash
# Prints the Windows user's part of the README (the section "On Windows") as
# plain text with CRLF line ends, for the release package's README.txt.
#   scripts/windows-readme.sh [README.md]
set -euo pipefail
readme=${1:-$(dirname "$0")/../README.md}
awk '
  /^## / { if (inside) exit; inside = ($0 == "## On Windows") }
  !inside { next }
  /^```/ { code = !code; next }
  code { print "    " $0; next }
  /^## / { title = "Orbelle on Windows"; print title; gsub(/./, "=", title); print title; next }
  /^### / {
    title = substr($0, 5); print title; gsub(/./, "-", title); print title; next
  }
  {
    line = $0
    gsub(/`/, "", line)
    gsub(/\*\*/, "", line)
    # [text](address) becomes "text (address)"
    while (match(line, /\[[^]]*\]\([^)]*\)/)) {
      link = substr(line, RSTART, RLENGTH)
      split(link, parts, /\]\(/)
      text = substr(parts[1], 2); address = substr(parts[2], 1, length(parts[2]) - 1)
      line = substr(line, 1, RSTART - 1) text " (" address ")" substr(line, RSTART + RLENGTH)
    }
    print line
  }
' "$readme" | sed 's/$/\r/'
