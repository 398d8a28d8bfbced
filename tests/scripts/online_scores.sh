#!/usr/bin/env bash
# End to end: the score service on a free loopback port, three scores sealed by the openssl
# command and sent by curl, then the headless game submits a fourth by taps and typing, opens the
# board from the title screen and finds it there with its rank, time and stones; the stored row is
# read back from the database.
# Usage: online_scores.sh GAME_BINARY REPO_ROOT
set -euo pipefail
game=$1
service="$(dirname "$game")/corvane-scores"
work=$(mktemp -d)
key="e2e-k3y!"
trap 'kill "$(cat "$work/scores.pid" 2>/dev/null)" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/lib/seal.sh"

start_service "$work" scores --key "$key" --database "$work/scores.db"
host="http://127.0.0.1:$port"

for score in "Ann 1000 1111111" "Bob 2000 1111111" "Cid 500 0111111"; do
  set -- $score
  answer=$(submit_sealed "$host" "$key" "$work" "$@")
  [[ $answer == *'status="OK"'* ]] || { echo "seeding $1 failed: $answer"; exit 1; }
done

cat >"$work/play.txt" <<'PLAY'
wait
tap enBtn
wait
set gameTime 3723
set countLightStone true
set countWindStone true
goto SubmitMovie
wait
expect text timeText 01:02:03
expect hidden s0
expect shown s2
expect shown s6
tap inputNameText
type Zoë <i>汤姆</i> & 'x'
expect text inputNameText Zoë <i>汤姆</i> & 'x'
tap submitbtn
wait
expect text loadpanel/tf Successfully submit!
tap skipBtn
wait
expect scene LoadScene
tap enBtn
wait
tap scorebtn
wait
expect scene ScoreListMovie
expect text container/titleText/panel/tf 4 players have finished the game!
expect text container/list/page0/name0/nameText Ann
expect text container/list/page0/name3/nameText Zoë <i>汤姆</i> & 'x'
expect text container/list/page0/name3/rankText 4
expect shown container/list/page0/name3/rankText
expect text container/list/page0/name3/timeText 01:02:03
expect hidden container/list/page0/name3/s0
expect hidden container/list/page0/name3/s1
expect shown container/list/page0/name3/s2
expect hidden container/list/page0/name3/s5
expect shown container/list/page0/name3/s6
expect hidden container/list/page0/name4
PLAY

"$game" --headless --data-dir "$work/data" --score-host "$host" --score-key "$key" \
  --script "$work/play.txt" >"$work/play.out" 2>"$work/play.err" || {
  cat "$work/play.out" "$work/play.err"; exit 1; }

row=$(sqlite3 "$work/scores.db" "SELECT name || '|' || time || '|' || stones FROM scores WHERE time = 3723")
[ "$row" = "Zoë <i>汤姆</i> & 'x'|3723|0010001" ] || { echo "stored row: $row"; exit 1; }
[ "$(sqlite3 "$work/scores.db" "SELECT COUNT(*) FROM visits WHERE kind = 'start'")" -ge 2 ] || {
  echo "the loading screen's tracking calls did not arrive"; exit 1; }
[ "$(sqlite3 "$work/scores.db" "SELECT COUNT(*) FROM visits WHERE kind = 'os'")" = 1 ] || {
  echo "the first-launch report did not arrive once"; exit 1; }

# The service ends cleanly on SIGTERM.
kill -TERM "$(cat "$work/scores.pid")"
status=0; wait "$(cat "$work/scores.pid")" || status=$?
rm -f "$work/scores.pid"
[ "$status" = 0 ] || { echo "the service ended with $status on SIGTERM"; exit 1; }
