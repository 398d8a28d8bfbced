#!/usr/bin/env bash
# What --script names must be a script: a directory, a device or a line without end is refused
# with exit 2 and the reason, and a byte-order mark in front of the first step is no step.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

refused() {  # FILE REASON
    "$bin" --headless --data-dir "$tmp/data" --script "$1" </dev/null >"$tmp/out" 2>&1
    local status=$?
    if [ "$status" -ne 2 ] || ! grep -q "$2" "$tmp/out"; then
        echo "script $1 should be refused with exit 2 and \"$2\" (status $status):"; cat "$tmp/out"; exit 1
    fi
}
refused "$tmp" "is not a regular file"
refused /dev/zero "is not a regular file"
head -c 100000 /dev/zero >"$tmp/zeros.txt"
refused "$tmp/zeros.txt" "line 1 is longer than"
printf '\xEF\xBB\xBFwait\ntap enBtn\nwait\nexpect scene StartScene\n' >"$tmp/bom.txt"
"$bin" --headless --data-dir "$tmp/data" --script "$tmp/bom.txt" >"$tmp/out" 2>&1 ||
    { echo "a script with a byte-order mark failed:"; cat "$tmp/out"; exit 1; }
echo "script input is checked before it runs"
