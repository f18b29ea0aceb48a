#!/usr/bin/env bash
# sanitize.sh [asan|tsan] : the portable tests, natively, under the sanitizers
# (both without an argument):
#   asan  every native test program, built in the fuzz flavour (build/fuzz,
#         clang), where everything carries AddressSanitizer and
#         UndefinedBehaviorSanitizer;
#   tsan  the device-link, simulator and service tests, the ones that run
#         threads of their own, built with ThreadSanitizer in build/tsan.
# Each test program runs as one process, as many at a time as there are cores;
# a sanitizer's report fails its program, and the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
tsan_programs=(device_tests sim_tests corvex_service_tests)

# Runs test programs of a build folder through ctest: each is one entry, and an
# entry fails on a sanitizer's report (cmake/Testing.cmake) or its exit code.
run_tests() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j"$jobs" -R "$2"
}

asan() {
  "$root/tools/build.sh" fuzz sanitized_tests
  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_tests "$root/build/fuzz" '_tests$'
}

tsan() {
  local dir=$root/build/tsan args=()
  # Configured as tools/build.sh configures its flavours, with the one compiler cache.
  if command -v ccache >/dev/null; then
    local launcher="env;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=1;ccache"
    args+=(-DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
  fi
  [ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread "${args[@]}" >/dev/null
  cmake --build "$dir" -j"$jobs" --target "${tsan_programs[@]}"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    run_tests "$dir" "^($(IFS='|'; echo "${tsan_programs[*]}"))\$"
}

case "${1:-all}" in
  all) asan; tsan ;;
  asan) asan ;;
  tsan) tsan ;;
  *) echo "usage: tools/sanitize.sh [asan|tsan]" >&2; exit 2 ;;
esac
