#!/usr/bin/env bash
# wine-session.sh BUILD_DIR COMMAND [ARGS...]
# Runs COMMAND inside a private Wine session: its own Xvfb display (unless
# TAVREL_KEEP_DISPLAY=1 and a display is set), a fresh prefix in BUILD_DIR/wine-run
# (or the folder TAVREL_WINE_RUN names) made from a template, a private TMPDIR and
# a kept wineserver. Everything it starts is stopped on exit, whatever COMMAND does.
set -uo pipefail
build=$(cd "$1" && pwd); shift
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
run=${TAVREL_WINE_RUN:-$build/wine-run}

export WINEDEBUG=-all,err+module
export WINEDLLOVERRIDES="mscoree=;winemenubuilder.exe=d"
export WINEARCH=win64

xvfb_pid=
scratch=
cleanup() {
  [ -n "$scratch" ] && rm -rf "$scratch"
  if [ -n "${WINEPREFIX:-}" ]; then
    "$WINESERVER" -k >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_xvfb() {
  local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  local n; read -r n <"$fifo"; rm -f "$fifo"
  export DISPLAY=":$n"
}

if [ "${TAVREL_KEEP_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
  start_xvfb
fi

make_template() {
  local prefix=$1
  mkdir -p "$prefix.tmp"
  (
    export WINEPREFIX="$prefix" TMPDIR="$prefix.tmp"
    "$WINE" wineboot -i >/dev/null 2>&1
    # Without a window manager, managed windows make hiding slow and lose focus.
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
    "$WINESERVER" -w
  )
  rm -rf "$prefix.tmp"
}
# The template does not depend on the build: one per Wine version and recipe
# is kept in the user's cache, so a fresh clone does not make it again (~15 s).
# Sessions that make it at the same time each build their own; the first to
# finish puts it in place.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tavrel"
recipe=$( { "$WINE" --version; declare -f make_template; } | sha1sum | cut -c1-12)
template="$cache/wine-template-$recipe"
if [ ! -d "$template" ]; then
  mkdir -p "$cache"
  scratch=$(mktemp -d "$template.XXXXXX")
  make_template "$scratch/prefix"
  mv -T "$scratch/prefix" "$template" 2>/dev/null || true
  rm -rf "$scratch"
  scratch=
fi

rm -rf "$run"; mkdir -p "$run/tmp"
# The template's libraries, programs and fonts are only read: a session links
# them (copying 700 MB took seconds); the few text files that Wine rewrites in
# place (the registry, win.ini) get copies of their own.
cp -al "$template" "$run/prefix"
(cd "$template" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
  -o -iname '*.sys' -o -iname '*.ttf' -o -iname '*.nls' -o -iname '*.ocx' -o -iname '*.tlb' \) \
  -exec cp -p --remove-destination --parents {} "$run/prefix" \;)
export WINEPREFIX="$run/prefix" TMPDIR="$run/tmp"
"$WINESERVER" -p
# The first program of a session starts Wine's background processes, which keep
# its standard output open; start them here so no caller's pipe waits on them.
"$WINE" cmd /c exit >/dev/null 2>&1 </dev/null
"$@"
exit $?
