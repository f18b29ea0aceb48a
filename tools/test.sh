#!/usr/bin/env bash
# Builds both flavours and runs every test: the portable core natively, then the
# Windows build (core tests and program tests) under Wine on a private display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Each step says how long it took, so slow steps show in every log.
step() {
  local start=$SECONDS
  "$@"
  echo "== $(( SECONDS - start )) s: $*" | sed "s|$root/||g"
}
step "$root/tools/install-deps.sh"
jobs=$(nproc)
step "$root/tools/build.sh" native
step ctest --test-dir "$root/build/native" --output-on-failure -j"$jobs"
step "$root/tools/build.sh" win
step "$root/tools/wine-session.sh" "$root/build/win" \
  ctest --test-dir "$root/build/win" --output-on-failure -j"$jobs"
# Short fuzz runs of the parsers of untrusted bytes, on their committed seeds;
# new inputs go to a scratch folder so the seeds stay as committed.
step "$root/tools/build.sh" fuzz
# The fuzzer's progress lines are shown only when it finds something.
for target in fuzz_profile_file fuzz_macro_area fuzz_keymap_conversion; do
  scratch=$(mktemp -d)
  if ! "$root/build/fuzz/bin/$target" -max_total_time=10 -max_len=65536 -print_final_stats=0 \
      "$scratch" "$root/fuzz/corpus/$target" >"$scratch.log" 2>&1; then
    cat "$scratch.log"; exit 1
  fi
  echo "== fuzz $target: $(grep -o 'Done [0-9]* runs' "$scratch.log")"
  rm -rf "$scratch" "$scratch.log"
done
