#!/usr/bin/env bash
# format.sh [--check] : formats every tracked C++ file with .clang-format; with
# --check, changes nothing and fails naming the files that differ.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  differ=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: warning' | cut -d: -f1 | sort -u || true)
  [ -z "$differ" ] && exit 0
  sed 's/$/: not formatted; tools\/format.sh formats it/' <<<"$differ" >&2
  exit 1
fi
clang-format -i "${files[@]}"
