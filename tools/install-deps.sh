#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail
pkgs=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
      nlohmann-json3-dev libcli11-dev clang libclang-rt-14-dev
      g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 xvfb xauth
      fonts-wine fonts-liberation2 xdotool x11-utils imagemagick python3
      python3-pil fonts-dejavu-core locales ccache nsis clang-tidy clang-format)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A 32-bit Wine makes the wine wrapper pick a loader this kernel cannot run.
if dpkg-query -W -f='${Status}' wine32 2>/dev/null | grep -q "install ok installed"; then
  echo "wine32 is installed; remove it (apt-get remove wine32) so the 64-bit loader is used" >&2
fi
SUDO=; [ "$(id -u)" -eq 0 ] || SUDO=sudo
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Wine takes a program's system language from the host locale named in its
# environment; the language tests need the Brazilian Portuguese one.
locale -a 2>/dev/null | grep -qix 'pt_BR.utf8' || $SUDO localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
