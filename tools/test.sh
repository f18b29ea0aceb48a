#!/usr/bin/env bash
# Builds both flavours and runs every test: the portable core natively, then the
# Windows build (core tests and program tests) under Wine on a private display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
jobs=$(nproc)
"$root/tools/build.sh" native
ctest --test-dir "$root/build/native" --output-on-failure -j"$jobs"
"$root/tools/build.sh" win
"$root/tools/wine-session.sh" "$root/build/win" \
  ctest --test-dir "$root/build/win" --output-on-failure -j"$jobs"
