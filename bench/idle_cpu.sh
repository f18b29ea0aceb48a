#!/usr/bin/env bash
# Idle CPU of the program with per-application profiles on, against the same
# program with them off (the baseline of the same run): the program starts in
# the notification area on a simulated keyboard, settles, and then the CPU
# ticks its process uses in SECONDS seconds (default 60) are counted from the
# host's /proc (user + system, in clock ticks). Prints the figures.
# Run inside a Wine session: tools/wine-session.sh build/win bench/idle_cpu.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/win/bin"
WINE=/usr/lib/wine/wine64
hz=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The rule set as the program stores it, written as a .reg file (hex(1) holds
# the line breaks of the value).
store_rules() {
  python3 - "$1" "$work/rules.reg" <<'PY'
import sys
text = "TavrelAppRules 1\nenabled=%s\nfallback=-1\nrule=2|front_window_one.exe|\n" % sys.argv[1]
data = (text + "\0").encode("utf-16-le")
with open(sys.argv[2], "w", encoding="utf-16") as f:
    f.write("Windows Registry Editor Version 5.00\r\n\r\n")
    f.write("[HKEY_CURRENT_USER\\Software\\Tavrel_Quorel\\Tavrel\\APPRULES]\r\n")
    f.write('"Rules"=hex(1):' + ",".join("%02x" % b for b in data) + "\r\n")
PY
  "$WINE" regedit /s "$(winepath_of "$work/rules.reg")"
}
winepath_of() { echo "Z:${1//\//\\}"; }

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

measure() {  # on|off
  local enabled=0
  [ "$1" = on ] && enabled=1
  store_rules "$enabled"
  export TAVREL_KEYBOARD_NAME="idle-cpu-$1-$$" TAVREL_KEYBOARD_STATE="$work/keyboard-$1.bin"
  (cd "$bin" && exec "$WINE" Tavrel.exe /Start) &
  local pid=$!
  sleep 10  # the keyboard's arrival is read and the window hidden
  local before; before=$(ticks "$pid")
  # The process measured is the program's own (its start-up cost ticks).
  echo "process $(cat "/proc/$pid/comm") ($pid): $before ticks while starting"
  sleep "$seconds"
  local after; after=$(ticks "$pid")
  (cd "$bin" && "$WINE" Tavrel.exe /Kill) || true
  wait "$pid" || true
  echo "per-application profiles $1: $((after - before)) ticks in ${seconds} s (1 tick = $((1000 / hz)) ms)"
}

measure off
measure on
