#!/usr/bin/env bash
# A saved-game store replaced by garbage or cut in half does not stop the game. The damaged file
# is kept aside and the game before the last one is continued instead; with both generations
# damaged it starts with no saved game (Continue Game disabled), and the next save works.
set -uo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

printf 'wait\ntap enBtn\nwait\nexpect scene StartScene\n' >"$tmp/title.txt"
# The play saves on entering House01 and again on entering House02.
printf 'wait\ntap enBtn\nwait\ntap continuebtn\nwait\nexpect scene House01\n' >"$tmp/previous.txt"
printf 'wait\ntap enBtn\nwait\ntap continuebtn\n' >"$tmp/cont.txt"

damage() {  # FILE KIND
    cp "$1" "$tmp/original"
    if [ "$2" = garbage ]; then
        head -c 300 /dev/urandom >"$1"
    else
        head -c "$(( $(stat -c %s "$1") / 2 ))" "$tmp/original" >"$1"
    fi
}

for kind in garbage half; do
    data="$tmp/$kind"
    "$bin" --headless --seed 1 --data-dir "$data" --script "$here/plays/save_in_house.txt" >"$tmp/out" 2>&1 ||
        { echo "saving failed:"; cat "$tmp/out"; exit 1; }
    store="$data/corvane2.store"
    [ -s "$store" ] && [ -s "$store.prev" ] || { echo "no saved-game store and previous one"; ls -la "$data"; exit 1; }
    damage "$store" "$kind"
    cp "$store" "$tmp/damaged"
    if ! "$bin" --headless --seed 1 --data-dir "$data" --script "$tmp/previous.txt" >"$tmp/out" 2>&1; then
        echo "the game before the last was not continued over a $kind store:"; cat "$tmp/out"; exit 1
    fi
    grep -q "corvane2.*previous generation" "$tmp/out" || { echo "no console line about the $kind store:"; cat "$tmp/out"; exit 1; }
    aside=$(ls "$data"/corvane2.store.corrupt-* 2>/dev/null | head -1)
    [ -n "$aside" ] && cmp -s "$aside" "$tmp/damaged" || { echo "the $kind store was not kept aside"; ls -la "$data"; exit 1; }

    # Both generations damaged: nothing to continue, the tap on Continue Game does not reach it.
    damage "$store" "$kind"
    damage "$store.prev" "$kind"
    if ! "$bin" --headless --seed 1 --data-dir "$data" --script "$tmp/title.txt" >"$tmp/out" 2>&1; then
        echo "the game did not start over two $kind stores:"; cat "$tmp/out"; exit 1
    fi
    grep -q "starting empty" "$tmp/out" || { echo "no console line about two $kind stores:"; cat "$tmp/out"; exit 1; }
    if "$bin" --headless --seed 1 --data-dir "$data" --script "$tmp/cont.txt" >"$tmp/out" 2>&1; then
        echo "Continue Game took a tap over two $kind stores:"; cat "$tmp/out"; exit 1
    fi
    "$bin" --headless --seed 1 --data-dir "$data" --script "$here/plays/save_in_house.txt" >"$tmp/out" 2>&1 ||
        { echo "saving after a $kind store failed:"; cat "$tmp/out"; exit 1; }
    "$bin" --headless --seed 1 --data-dir "$data" --script "$here/plays/continue_in_house.txt" >"$tmp/out" 2>&1 ||
        { echo "continuing after a $kind store failed:"; cat "$tmp/out"; exit 1; }
done
echo "damaged stores are kept aside and the game goes on from the generation before"
