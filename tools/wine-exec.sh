#!/usr/bin/env bash
# Runs one Windows program under the 64-bit Wine loader inside the Wine session
# that tools/wine-session.sh set up (CTest's emulator for the cross build).
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "wine-exec.sh: no Wine session; run through tools/wine-session.sh" >&2
  exit 125
fi
exec /usr/lib/wine/wine64 "$@"
