#!/usr/bin/env bash
# Checks that Windows programs import only DLLs that Windows always takes from the
# system folder: the KnownDLLs and the C runtime, and comctl32 only in a program whose
# manifest binds it (the side-by-side common controls). Any other DLL, and comctl32
# without that manifest, would be looked for beside the program first.
#   system_imports.sh <program>...     prints what else a program imports; exit 1 then
set -uo pipefail
known='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|msvcrt|psapi|ws2_32|imm32|rpcrt4|comdlg32|setupapi|shcore|combase|sechost)\.dll$'
status=0
for program in "$@"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
  if [ -z "$imports" ]; then
    echo "$(basename "$program"): no imports could be read"; status=1; continue
  fi
  allowed=$known
  grep -aq 'Microsoft\.Windows\.Common-Controls' "$program" && allowed="$known|^comctl32\\.dll\$"
  stray=$(echo "$imports" | grep -Ev "$allowed" | tr '\n' ' ')
  if [ -n "$stray" ]; then
    echo "$(basename "$program") imports DLLs that may be taken from its own folder: $stray"; status=1
  fi
done
exit $status
