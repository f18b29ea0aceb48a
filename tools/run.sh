#!/usr/bin/env bash
# run.sh [ARGS...] : builds the Windows program and starts it under Wine on the
# simulated keyboard, with a Wine prefix kept in build/win/wine-user. Without a
# display it starts its own Xvfb, saves a screenshot of the main window once it
# is up (build/win/screenshot-main.png) and keeps the program running until
# Ctrl+C. Control the keyboard meanwhile with bin/tavrel-keyboard.exe (README).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/win"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

"$root/tools/install-deps.sh"
"$root/tools/build.sh" win Tavrel Corvex tavrel-keyboard artwork

export WINEPREFIX="${TAVREL_WINEPREFIX:-$dir/wine-user}"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;winemenubuilder.exe=d"

xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
    kill "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r n <"$fifo"; rm -f "$fifo"
  export DISPLAY=":$n"
fi

if [ ! -d "$WINEPREFIX" ]; then
  echo "creating the Wine prefix $WINEPREFIX (once)"
  "$WINE" wineboot -i >/dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  if [ "$headless" = 1 ]; then
    # Without a window manager, managed windows are slow to hide.
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  fi
  "$WINESERVER" -w
fi

cd "$dir/bin"
if [ "$headless" = 0 ]; then
  exec "$WINE" ./Tavrel.exe "$@"
fi

"$WINE" ./Tavrel.exe "$@" &
program_pid=$!
shot="$dir/screenshot-main.png"
for _ in $(seq 1 300); do
  window=$(xdotool search --onlyvisible --name "." 2>/dev/null | while read -r w; do
    [ "$(xdotool getwindowname "$w")" != "Wine System Tray" ] && xdotool getwindowgeometry "$w" |
      grep -qE "Geometry: ([3-9][0-9]{2}|[0-9]{4})x" && echo "$w"; done | head -1 || true)
  if [ -n "$window" ]; then
    sleep 1
    import -window "$window" "$shot"
    echo "the main window is up on display $DISPLAY; screenshot: $shot"
    break
  fi
  kill -0 "$program_pid" 2>/dev/null || { echo "the program ended before its window opened" >&2; exit 1; }
  sleep 0.2
done
[ -n "${window:-}" ] || echo "no main window appeared (started with /Start, or no keyboard?)" >&2
echo "the program keeps running; press Ctrl+C to end it"
wait "$program_pid"
