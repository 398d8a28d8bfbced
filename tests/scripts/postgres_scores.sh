#!/usr/bin/env bash
# The score service on PostgreSQL: a server of its own, set up in a temporary directory and run
# as an unprivileged user on loopback, then the service's tests against it, and two service
# instances sharing the one database as they would behind a load balancer.
# Usage: postgres_scores.sh GAME_BINARY REPO_ROOT
set -euo pipefail
build=$(dirname "$1")
service="$build/corvane-scores"
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "PostgreSQL is not installed (scripts/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
chmod 755 "$work"
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(runuser -u nobody --); chown nobody "$work"; fi
cleanup() {
  for pid in "$work"/*.pid; do [ -f "$pid" ] && kill "$(cat "$pid")" 2>/dev/null || true; done
  "${as_user[@]}" "$bin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
printf '%s\n' "$password" >"$work/pw"
chmod 644 "$work/pw"
db_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${as_user[@]}" "$bin/initdb" -D "$work/data" -U corvane --pwfile="$work/pw" \
  --auth=scram-sha-256 -E UTF8 --no-sync >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log"; exit 1; }
"${as_user[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/postgres.log" -w -o \
  "-c listen_addresses=127.0.0.1 -p $db_port -k $work -c fsync=off -c synchronous_commit=off" \
  start >/dev/null || { cat "$work/postgres.log"; exit 1; }
uri="postgresql://corvane:$password@127.0.0.1:$db_port/postgres"

status=0
CORVANE_TEST_POSTGRES=$uri "$build/tests/corvane_tests" --gtest_filter='Stores/*postgres' \
  >"$work/tests.out" 2>&1 || status=$?
grep -v '^score refused' "$work/tests.out" | tail -20
[ "$status" = 0 ] || exit 1
if grep -q SKIPPED "$work/tests.out"; then echo "the PostgreSQL tests were skipped"; exit 1; fi

# Two instances, one database: a score sent to one is listed by the other.
source "$(dirname "$0")/lib/seal.sh"
key="pg-k3y!!"
start_service "$work" one --key "$key" --database "$uri"
one="http://127.0.0.1:$port"
start_service "$work" two --key "$key" --database "$uri"
two="http://127.0.0.1:$port"
answer=$(submit_sealed "$one" "$key" "$work" "Pat" 42 1010101)
[[ $answer == *'status="OK"'* ]] || { echo "submission failed: $answer"; exit 1; }
list=$(curl -s -d v=1.4 "$two/corvane/index.php")
[[ $list == *'<name>Pat</name>'* && $list == *'time="42"'* ]] || { echo "listed: $list"; exit 1; }
for name in one two; do
  kill -TERM "$(cat "$work/$name.pid")"
  status=0; wait "$(cat "$work/$name.pid")" || status=$?
  rm -f "$work/$name.pid"
  [ "$status" = 0 ] || { echo "service $name ended with $status on SIGTERM"; exit 1; }
done
