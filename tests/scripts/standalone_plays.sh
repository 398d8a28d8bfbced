#!/usr/bin/env bash
# Every self-contained play under plays/standalone passes on its own, from a fresh device.
set -uo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
for play in "$here"/plays/standalone/*.txt; do
    name=$(basename "$play" .txt)
    if "$bin" --headless --strict --seed 11 --data-dir "$tmp/$name" --script "$play" >"$tmp/$name.out" 2>&1; then
        echo "passed: $name"
    else
        echo "FAILED: $name"; cat "$tmp/$name.out"; failed=1
    fi
done
exit $failed
