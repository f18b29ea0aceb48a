#!/usr/bin/env bash
# sanitize.sh : the tests of the code that runs threads of its own (device
# link, simulator, service), natively under ThreadSanitizer (build/tsan). The
# other sanitizers need no run of their own: the native flavour carries them,
# so `tools/test.sh native` runs every native test under them. Each test
# program runs as one process, as many at a time as there are cores; a
# sanitizer's report fails its program, and the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
programs=(device_tests sim_tests corvex_service_tests)
"$root/tools/build.sh" tsan "${programs[@]}"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$root/build/tsan" --output-on-failure --no-tests=error -j"$(nproc)" \
    -R "^($(IFS='|'; echo "${programs[*]}"))\$"
