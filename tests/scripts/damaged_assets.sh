#!/usr/bin/env bash
# A broken asset file or text document is reported on the console and the game goes on: the
# first screens still play, and what the broken file described draws as an empty clip.
set -uo pipefail
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$src/assets" "$src/content" "$src/world" "$tmp/"
printf '<library><clip class="AssetHouse01" frames="oops">' >"$tmp/assets/library/house.xml"
printf '<labels><new_game><cn>' >"$tmp/content/labels.xml"
cat >"$tmp/play.txt" <<'PLAY'
wait
tap enBtn
wait
expect scene StartScene
goto House01
wait
expect scene House01
goto House02
wait
expect scene House02
PLAY
if ! CORVANE_RESOURCES="$tmp" "$bin" --headless --data-dir "$tmp/data" --script "$tmp/play.txt" >"$tmp/out" 2>&1; then
    echo "the game did not go on over broken files:"; cat "$tmp/out"; exit 1
fi
grep -q "house.xml" "$tmp/out" || { echo "no console line names the broken asset file:"; cat "$tmp/out"; exit 1; }
grep -q "text documents" "$tmp/out" || { echo "no console line about the broken text document:"; cat "$tmp/out"; exit 1; }
echo "broken files are reported and the game goes on"
