#!/usr/bin/env bash
# The documented way to start, ./play, passes its arguments through to a headless scripted run.
set -uo pipefail
src=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! "$src/play" --headless --seed 3 --data-dir "$tmp/data" --script - <"$here/plays/walk_house.txt" >"$tmp/out" 2>&1; then
    echo "./play --headless failed:"; cat "$tmp/out"; exit 1
fi
grep -q '^scene: House02$' "$tmp/out" || { cat "$tmp/out"; exit 1; }
echo "./play runs the script"
