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
# Short fuzz runs of the parsers of untrusted bytes, on their committed seeds;
# new inputs go to a scratch folder so the seeds stay as committed.
"$root/tools/build.sh" fuzz
for target in fuzz_profile_file fuzz_macro_area fuzz_keymap_conversion; do
  scratch=$(mktemp -d)
  "$root/build/fuzz/bin/$target" -max_total_time=10 -max_len=65536 -print_final_stats=0 \
    "$scratch" "$root/fuzz/corpus/$target"
  rm -rf "$scratch"
done
