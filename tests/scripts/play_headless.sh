#!/usr/bin/env bash
# The documented way to start, ./play, passes its arguments through to a headless scripted run,
# and keeps its own set-up and build off standard output: what it prints there is exactly what
# the game's driver prints.
set -uo pipefail
bin=$1
src=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! "$src/play" --headless --seed 3 --data-dir "$tmp/data" --script - <"$here/plays/walk_house.txt" >"$tmp/out" 2>"$tmp/err"; then
    echo "./play --headless failed:"; cat "$tmp/out" "$tmp/err"; exit 1
fi
grep -q '^scene: House02$' "$tmp/out" || { cat "$tmp/out"; exit 1; }
"$bin" --headless --seed 3 --data-dir "$tmp/data2" --script - <"$here/plays/walk_house.txt" >"$tmp/direct" 2>/dev/null
if ! diff -u "$tmp/direct" "$tmp/out"; then
    echo "./play's standard output holds more than the driver's words (above)"; exit 1
fi
echo "./play runs the script and prints only the driver's words"
