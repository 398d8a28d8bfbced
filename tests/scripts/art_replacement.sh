#!/usr/bin/env bash
# A picture file dropped into assets/art/ replaces a class's placeholder with no change to code.
set -uo pipefail
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$src/assets" "$src/content" "$src/world" "$tmp/"
mkdir -p "$tmp/assets/art"
/usr/bin/convert -size 600x400 xc:'#12c040' "$tmp/assets/art/AssetLoadScene.png"
printf 'wait\nscreenshot %s\n' "$tmp/shot.png" >"$tmp/play.txt"
if ! CORVANE_RESOURCES="$tmp" "$bin" --headless --data-dir "$tmp/data" --script "$tmp/play.txt" >"$tmp/out" 2>&1; then
    echo "the play failed:"; cat "$tmp/out"; exit 1
fi
# A corner of the loading screen, away from its buttons, shows the picture's colour.
pixel=$(/usr/bin/convert "$tmp/shot.png" -format '%[pixel:p{20,20}]' info:)
case "$pixel" in
    *"18,192,64"*|*12C040*|*12c040*) echo "the picture replaced the placeholder ($pixel)" ;;
    *) echo "expected the picture's colour at (20,20), got $pixel"; cat "$tmp/out"; exit 1 ;;
esac
