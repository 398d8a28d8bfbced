#!/usr/bin/env bash
# A scripted walk through the first screens and three house scenes passes; the same walk with a
# wrong hotspot path fails at that line with a clear reason and a dump of what is shown.
set -uo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! "$bin" --headless --strict --seed 7 --data-dir "$tmp/data" --script "$here/plays/walk_house.txt" >"$tmp/good" 2>&1; then
    echo "the walk failed:"; cat "$tmp/good"; exit 1
fi
grep -q '^scene: House02$' "$tmp/good" || { echo "no final scene in:"; cat "$tmp/good"; exit 1; }

sed 's#^tap bg/btn01$#tap bg/noSuchBtn#' "$here/plays/walk_house.txt" >"$tmp/wrong.txt"
"$bin" --headless --seed 7 --data-dir "$tmp/data" --script "$tmp/wrong.txt" >"$tmp/bad" 2>&1
status=$?
if [ "$status" -ne 1 ]; then
    echo "a wrong path should exit 1, got $status:"; cat "$tmp/bad"; exit 1
fi
line=$(grep -n '^tap bg/noSuchBtn$' "$tmp/wrong.txt" | head -1 | cut -d: -f1)
expected="FAIL line $line: tap bg/noSuchBtn: no child \"noSuchBtn\" in bg"
grep -qxF "$expected" "$tmp/bad" || { echo "missing: $expected"; cat "$tmp/bad"; exit 1; }
grep -q '^scene: House02$' "$tmp/bad" || { echo "no state dump after the failure:"; cat "$tmp/bad"; exit 1; }
grep -q '^hotspots: .*bg/btn01' "$tmp/bad" || { echo "no hotspot list after the failure:"; cat "$tmp/bad"; exit 1; }
echo "walk passes; wrong path fails at line $line"
