#!/usr/bin/env bash
# Every change log names the project version: a version bump without release
# notes fails here. The update dialog links to these files.
#   changelog_test.sh <source folder> <version>
set -u
root=$1 version=$2
status=0
for log in CHANGELOG.md CHANGELOG.ko.md; do
  if [ ! -f "$root/$log" ]; then
    echo "FAIL: $log is missing"; status=1; continue
  fi
  # Keep a Changelog: "## [1.3.0] - 2026-12-17", the newest release first.
  first=$(grep -m1 -E '^## \[[0-9]+\.[0-9]+\.[0-9]+\]' "$root/$log" | sed -E 's/^## \[([^]]*)\].*/\1/')
  if ! grep -qE "^## \[${version//./\\.}\] - [0-9]{4}-[0-9]{2}-[0-9]{2}\$" "$root/$log"; then
    echo "FAIL: $log has no entry '## [$version] - YYYY-MM-DD'"; status=1
  elif [ "$first" != "$version" ]; then
    echo "FAIL: $log lists $first before $version, the version being built"; status=1
  else
    echo "ok: $log has an entry for $version, newest first"
  fi
done
exit $status
