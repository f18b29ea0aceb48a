#!/usr/bin/env bash
# build.sh native|win|fuzz [TARGET...] : configures (once) and builds one flavour
# under build/: the targets named, else all of it (the fuzz flavour: its fuzzers).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:?native, win or fuzz}
shift
targets=("$@")
dir="$root/build/$flavour"
case "$flavour" in
  native) args=() ;;
  win) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake") ;;
  fuzz)
    args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVREL_FUZZ=ON)
    [ ${#targets[@]} -gt 0 ] || targets=(fuzzers)
    ;;
  *) echo "unknown flavour $flavour" >&2; exit 2 ;;
esac
# Every clone shares one compiler cache (ccache's default, in the home folder):
# paths inside the clone are hashed relative to it, the build folder not at all.
if command -v ccache >/dev/null; then
  launcher="env;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=1;ccache"
  args+=(-DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
fi
[ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" ${targets[@]+--target "${targets[@]}"}
