#!/usr/bin/env bash
# Runs one Windows program under the 64-bit Wine loader inside the Wine session
# that tools/wine-session.sh set up (CTest's emulator for the cross build).
# A test that names a folder in TAVREL_OWN_SESSION gets a session of its own
# there instead (window server, display and prefix), so that tests of the whole
# program, which share a mutex, a window marker and the screen, can run side by side.
wine=/usr/lib/wine/wine64
if [ -n "${TAVREL_OWN_SESSION:-}" ]; then
  run=$TAVREL_OWN_SESSION
  unset TAVREL_OWN_SESSION
  TAVREL_WINE_RUN=$run exec "$(dirname "$0")/wine-session.sh" "$(dirname "$run")" "$wine" "$@"
fi
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "wine-exec.sh: no Wine session; run through tools/wine-session.sh" >&2
  exit 125
fi
exec "$wine" "$@"
