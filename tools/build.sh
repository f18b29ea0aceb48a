#!/usr/bin/env bash
# build.sh native|win|fuzz : configures (once) and builds one flavour under build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:?native, win or fuzz}
dir="$root/build/$flavour"
case "$flavour" in
  native) args=() ;;
  win) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake") ;;
  fuzz) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVREL_FUZZ=ON) ;;
  *) echo "unknown flavour $flavour" >&2; exit 2 ;;
esac
[ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
