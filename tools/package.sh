#!/usr/bin/env bash
# package.sh : builds the Windows installer and the portable zip of the program
# folder into build/win/dist/ and prints their paths.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh" win installer portable_zip
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/win/CMakeCache.txt")
for file in "Tavrel-$version-setup.exe" "Tavrel-$version-portable.zip"; do
  echo "$root/build/win/dist/$file"
done
