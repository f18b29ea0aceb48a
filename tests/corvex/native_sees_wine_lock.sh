#!/usr/bin/env bash
# native_sees_wine_lock.sh HOLDER NATIVE_TAVRELCTL: while a program under Wine
# holds a keyboard's state file, the native tool is refused, so it neither
# writes beside it nor touches its saves; once it lets go, the tool works.
set -u
holder=$1 native=$2
if [ ! -x "$native" ]; then
  echo "no native tavrelctl at $native: build the native flavour first (tools/build.sh native)"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$native" --keyboard "$dir/kb.bin" profile >/dev/null || { echo "the native tool made no keyboard"; exit 1; }

# Wine shows the host's files on drive Z:.
/usr/lib/wine/wine64 "$holder" "Z:${dir//\//\\}\\kb.bin" 3000 >"$dir/holder.out" 2>&1 &
holding=$!
for _ in $(seq 100); do grep -q held "$dir/holder.out" && break; sleep 0.1; done
if ! grep -q '^held' "$dir/holder.out"; then
  echo "the program under Wine did not take the lock: $(cat "$dir/holder.out")"
  exit 1
fi
out=$("$native" --keyboard "$dir/kb.bin" profile 1 2>&1)
status=$?
wait "$holding"
if [ $status -ne 1 ] || ! grep -q "in use by another program" <<<"$out"; then
  echo "the native tool was not refused while the program held the keyboard (status $status): $out"
  exit 1
fi
"$native" --keyboard "$dir/kb.bin" profile 1 || { echo "refused after the program let go"; exit 1; }
echo "refused while held, taken after"
