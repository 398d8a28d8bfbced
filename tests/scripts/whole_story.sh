#!/usr/bin/env bash
# The whole story from New Game to the score submission, by taps and inventory steps alone
# (plays/whole_story.txt, which checks the submission screen's time and stones); then the score
# is submitted to the reference score service, which stores the play time and all seven stones.
# Usage: whole_story.sh GAME_BINARY REPO_ROOT
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
service="$(dirname "$game")/corvane-scores"
work=$(mktemp -d)
key="st0ry-k3"
trap 'kill "$(cat "$work/scores.pid" 2>/dev/null)" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
source "$here/lib/seal.sh"

start_service "$work" scores --key "$key" --database "$work/scores.db"

{ cat "$here/plays/whole_story.txt"
  cat <<'PLAY'
tap inputNameText
type Wanderer
tap submitbtn
wait
expect text loadpanel/tf Successfully submit!
tap skipBtn
wait
expect scene LoadScene
PLAY
} >"$work/play.txt"

"$game" --headless --strict --data-dir "$work/data" --score-host "http://127.0.0.1:$port" \
  --score-key "$key" --script "$work/play.txt" >"$work/play.out" 2>"$work/play.err" || {
  tail -n 40 "$work/play.out"; cat "$work/play.err"; exit 1; }

row=$(sqlite3 "$work/scores.db" "SELECT name || '|' || time || '|' || stones FROM scores")
[ "$row" = "Wanderer|289|1111111" ] || { echo "stored row: $row"; exit 1; }
echo "the whole story played through: Wanderer|289|1111111 stored"
