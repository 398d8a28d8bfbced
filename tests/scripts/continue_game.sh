#!/usr/bin/env bash
# A game saved by one run of the program is continued by the next with Continue Game: into the
# place that was being entered, into a cutscene, and onto the map with the area it was opened
# from, with the state it had. Without a saved game
# Continue Game is shown disabled and does nothing.
set -uo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

play() {  # DATA_DIR SCRIPT
    if ! "$bin" --headless --strict --seed 5 --data-dir "$1" --script "$here/plays/$2" >"$tmp/out" 2>&1; then
        echo "$2 failed:"; cat "$tmp/out"; exit 1
    fi
}

play "$tmp/house" save_in_house.txt
play "$tmp/house" continue_in_house.txt
play "$tmp/dog" save_in_cutscene.txt
play "$tmp/dog" continue_in_cutscene.txt
play "$tmp/map" save_on_map.txt
play "$tmp/map" continue_on_map.txt

# A fresh device has nothing to continue: the link is disabled and the title screen stays.
printf 'wait\ntap enBtn\nwait\ntap continuebtn\nwait\nexpect scene StartScene\n' >"$tmp/none.txt"
"$bin" --headless --seed 5 --data-dir "$tmp/fresh" --script "$tmp/none.txt" >"$tmp/out" 2>&1
status=$?
if [ "$status" -ne 1 ] || ! grep -q "FAIL line 4: tap continuebtn: the tap would not reach it" "$tmp/out"; then
    echo "a disabled Continue Game should not take the tap (status $status):"; cat "$tmp/out"; exit 1
fi
echo "continue game resumes a place, a cutscene and the map"
