#!/usr/bin/env bash
# fuzz-long.sh [SECONDS [TARGET...]] : long fuzz runs, for the hours the test
# command's short runs do not have. Each target (default: every one with seeds
# in fuzz/corpus/) runs SECONDS (default 3600) on its seeds and on what earlier
# long runs found, kept in build/native/long-corpus/<target>. A crash or a failed
# check stops that target: its input is left in build/native/artifacts/, and
# replaying it is `build/native/bin/<target> <input>`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
[ $# -eq 0 ] || shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
"$root/tools/build.sh" native "${targets[@]}"
artifacts=$root/build/native/artifacts
mkdir -p "$artifacts"
failed=0
for target in "${targets[@]}"; do
  found=$root/build/native/long-corpus/$target
  mkdir -p "$found"
  echo "== fuzz $target for $seconds s"
  if ! "$root/build/native/bin/$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" "$found" "$root/fuzz/corpus/$target"; then
    echo "== fuzz $target FAILED: see $artifacts"
    failed=1
  fi
done
exit "$failed"
