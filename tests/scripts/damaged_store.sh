#!/usr/bin/env bash
# A saved-game store replaced by garbage or cut in half does not stop the game: it starts with no
# saved game (Continue Game disabled), the damaged file is kept aside, and the next save works.
set -uo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

printf 'wait\ntap enBtn\nwait\nexpect scene StartScene\n' >"$tmp/title.txt"

for damage in garbage half; do
    data="$tmp/$damage"
    "$bin" --headless --seed 1 --data-dir "$data" --script "$here/plays/save_in_house.txt" >"$tmp/out" 2>&1 ||
        { echo "saving failed:"; cat "$tmp/out"; exit 1; }
    store="$data/corvane2.store"
    [ -s "$store" ] || { echo "no saved-game store at $store"; ls -la "$data"; exit 1; }
    cp "$store" "$tmp/original"
    if [ "$damage" = garbage ]; then
        head -c 300 /dev/urandom >"$store"
    else
        head -c "$(( $(stat -c %s "$store") / 2 ))" "$tmp/original" >"$store"
    fi
    cp "$store" "$tmp/damaged"
    if ! "$bin" --headless --seed 1 --data-dir "$data" --script "$tmp/title.txt" >"$tmp/out" 2>&1; then
        echo "the game did not start over a $damage store:"; cat "$tmp/out"; exit 1
    fi
    grep -q "corvane2" "$tmp/out" || { echo "no console line about the $damage store:"; cat "$tmp/out"; exit 1; }
    aside=$(ls "$data"/corvane2.store.corrupt-* 2>/dev/null | head -1)
    [ -n "$aside" ] && cmp -s "$aside" "$tmp/damaged" || { echo "the $damage store was not kept aside"; ls -la "$data"; exit 1; }
    # Continue Game is disabled: its tap does not reach it.
    printf 'wait\ntap enBtn\nwait\ntap continuebtn\n' >"$tmp/cont.txt"
    if "$bin" --headless --seed 1 --data-dir "$data" --script "$tmp/cont.txt" >"$tmp/out" 2>&1; then
        echo "Continue Game took a tap over a $damage store:"; cat "$tmp/out"; exit 1
    fi
    "$bin" --headless --seed 1 --data-dir "$data" --script "$here/plays/save_in_house.txt" >"$tmp/out" 2>&1 ||
        { echo "saving after a $damage store failed:"; cat "$tmp/out"; exit 1; }
    "$bin" --headless --seed 1 --data-dir "$data" --script "$here/plays/continue_in_house.txt" >"$tmp/out" 2>&1 ||
        { echo "continuing after a $damage store failed:"; cat "$tmp/out"; exit 1; }
done
echo "damaged stores are kept aside and the game goes on"
