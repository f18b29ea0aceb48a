#!/usr/bin/env bash
# tidy.sh [FILE-REGEX] : runs clang-tidy with the checks in .clang-tidy over
# what the native build compiles (the portable core, its tests, the fuzzers),
# using its compile commands; the Windows-only files are not covered. With a
# regex, only the source files it matches. Exits non-zero on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh" native >/dev/null
# Findings are errors (.clang-tidy), so a file with one fails the run. Sources
# the build generates are left out; so are the colours, each file's invocation
# and clang-tidy's tallies.
quiet() {
  sed -u 's/\x1b\[[0-9;]*m//g' | grep --line-buffered -v -e '^clang-tidy' -e '^[0-9]* warnings\? .*generated\.$' \
    -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter' || true
}
run-clang-tidy -quiet -j "$(nproc)" -p "$root/build/native" "^$root/(?!build/)${1:-.*}" 2>&1 | quiet
