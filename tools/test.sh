#!/usr/bin/env bash
# test.sh [native|win|fuzz [CTEST ARGS...]]
# Without arguments (what CI runs): checks the sources' format (tools/format.sh),
# builds the flavours and runs every test:
# the portable core natively under AddressSanitizer and UndefinedBehaviorSanitizer,
# the Windows build (core tests and program tests, the installer and the
# portable zip with their install test) under Wine on a private display, short
# fuzz runs of the parsers, and the threaded code's tests under ThreadSanitizer
# (tools/sanitize.sh).
# With a flavour: only its build and its tests; ctest takes the rest, e.g.
# `tools/test.sh win -R program_tests`. Benches (the label bench) run only when
# asked for by label: `tools/test.sh win -L bench -V`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Each step says how long it took, so slow steps show in every log.
step() {
  local start=$SECONDS
  "$@"
  echo "== $(( SECONDS - start )) s: $*" | sed "s|$root/||g"
}
# A name that selects no test fails instead of passing.
ctest_args=(--output-on-failure --no-tests=error -j"$jobs")

# Benches print figures rather than pass or fail: left out unless a label is
# asked for (sets label_args for the ctest arguments given).
choose_labels() {
  label_args=(-LE bench)
  local arg
  for arg in "$@"; do
    case "$arg" in -L*|--label-regex*) label_args=() ;; esac
  done
}

test_native() {
  step "$root/tools/build.sh" native
  choose_labels "$@"
  step ctest --test-dir "$root/build/native" "${ctest_args[@]}" "${label_args[@]}" "$@"
}

test_win() {
  step "$root/tools/build.sh" win
  choose_labels "$@"
  step "$root/tools/wine-session.sh" "$root/build/win" \
    ctest --test-dir "$root/build/win" "${ctest_args[@]}" "${label_args[@]}" "$@"
}

# Short fuzz runs on the committed seeds (fuzz/corpus/<target>/); new inputs go
# to a scratch folder so the seeds stay as committed. The fuzzer's progress
# lines are shown only when it finds something.
fuzz_one() {
  local target=$1 scratch
  scratch=$(mktemp -d)
  if ! "$root/build/native/bin/$target" -max_total_time=10 -max_len=65536 -print_final_stats=0 \
      "$scratch" "$root/fuzz/corpus/$target" >"$scratch.log" 2>&1; then
    cat "$scratch.log"
    rm -rf "$scratch" "$scratch.log"
    return 1
  fi
  echo "== fuzz $target: $(grep -o 'Done [0-9]* runs' "$scratch.log")"
  rm -rf "$scratch" "$scratch.log"
}

# Each fuzzer runs on one core: as many at a time as there are cores.
fuzz_all() {
  export root
  export -f fuzz_one
  ls "$root/fuzz/corpus" | xargs -P "$jobs" -n 1 bash -c 'fuzz_one "$1"' fuzz
}

test_fuzz() {
  step "$root/tools/build.sh" native fuzzers
  step fuzz_all
}

flavour=${1:-all}
[ $# -eq 0 ] || shift
step "$root/tools/install-deps.sh"
case "$flavour" in
  all)
    [ $# -eq 0 ] || { echo "ctest arguments need a flavour: native or win" >&2; exit 2; }
    step "$root/tools/format.sh" --check
    test_native
    test_win
    test_fuzz
    step "$root/tools/sanitize.sh"
    ;;
  native) test_native "$@" ;;
  win) test_win "$@" ;;
  fuzz)
    [ $# -eq 0 ] || { echo "the fuzz runs take no arguments" >&2; exit 2; }
    test_fuzz
    ;;
  *) echo "usage: tools/test.sh [native|win|fuzz [CTEST ARGS...]]" >&2; exit 2 ;;
esac
