#!/usr/bin/env bash
# build.sh native|win|bench|tsan [TARGET...] : configures (once) and builds one
# flavour under build/: the targets named, else all of it.
#   native  the portable core, its tests and the fuzzers, with AddressSanitizer
#           and UndefinedBehaviorSanitizer (clang)
#   win     everything, cross-built for Windows (mingw-w64)
#   bench   the native benches, plain and optimized, for figures worth reading
#   tsan    the tests of the code that runs threads, with ThreadSanitizer (clang)
# Warnings are errors in every flavour.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:?native, win, bench or tsan}
shift
targets=("$@")
dir="$root/build/$flavour"
clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
case "$flavour" in
  native) args=("${clang[@]}" -DTAVREL_SANITIZE=ON) ;;
  win) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake") ;;
  bench)
    args=(-DCMAKE_BUILD_TYPE=Release)
    [ ${#targets[@]} -gt 0 ] || targets=(benches)
    ;;
  tsan)
    args=("${clang[@]}" -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread
          -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread)
    ;;
  *) echo "unknown flavour $flavour" >&2; exit 2 ;;
esac
args+=(-DTAVREL_WERROR=ON)
# Every clone shares one compiler cache (ccache's default, in the home folder):
# paths inside the clone are hashed relative to it, the build folder not at all.
# The sloppiness lets it cache compiles that use a precompiled header
# (cmake/Precompiled.cmake): the header's own file times and the time macros
# do not reach the objects.
if command -v ccache >/dev/null; then
  launcher="env;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=1"
  launcher+=";CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache"
  args+=(-DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
fi
[ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" ${targets[@]+--target "${targets[@]}"}
