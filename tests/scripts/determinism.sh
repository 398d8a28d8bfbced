#!/usr/bin/env bash
# The same script with the same seed ends in the same state twice: the same printed state and
# the same picture of the stage.
set -uo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for run in 1 2; do
    { cat "$here/plays/walk_house.txt"; echo "advance 250"; echo "screenshot $tmp/stage$run.png"; echo print; } >"$tmp/play$run.txt"
    if ! "$bin" --headless --seed 42 --data-dir "$tmp/data$run" --script "$tmp/play$run.txt" >"$tmp/out$run" 2>&1; then
        echo "run $run failed:"; cat "$tmp/out$run"; exit 1
    fi
    # The echo of the screenshot step names the run's own file; the rest must match.
    grep -v '^> screenshot' "$tmp/out$run" >"$tmp/state$run"
done
diff "$tmp/state1" "$tmp/state2" || { echo "the two runs printed different states"; exit 1; }
cmp "$tmp/stage1.png" "$tmp/stage2.png" || { echo "the two runs drew different stages"; exit 1; }
echo "two runs agree"
