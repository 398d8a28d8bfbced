#!/usr/bin/env bash
# Every wrong command line is refused with exit status 2 and names its reason in one line before
# the usage; --help and --version answer on standard output and exit 0; start-up without game
# data or without a display is refused the same way; a relative XDG_DATA_HOME is ignored.
# Usage: command_line.sh BINARY SOURCE_DIR
set -uo pipefail
bin=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/scripts.d" "$tmp/empty"
printf 'expect scene LoadScene\n' >"$tmp/ok.txt"
fail=0

# expected status | reason that standard error must name | arguments
cases=(
  "2|unknown option --bogus|--bogus"
  "2|unexpected argument \"stray\"|stray"
  "2|--seed needs a value|--seed"
  "2|--script needs a value|--headless --script"
  "2|--headless needs --script|--headless"
  "2|--seed wants a whole number|--seed -1"
  "2|--seed wants a whole number|--seed 18446744073709551616"
  "2|--seed wants a whole number|--seed 12abc"
  "2|--seed wants a whole number|--seed="
  "2|--seed wants a whole number|--seed +5"
  "2|--data-dir wants a directory|--data-dir= --headless --script $tmp/ok.txt"
  "2|is not a regular file|--headless --script $tmp/scripts.d"
  "2|is not a regular file|--headless --script /dev/zero"
  "2|No such file or directory|--headless --script $tmp/missing.txt"
  "2|--headless takes no value|--headless=yes --script $tmp/ok.txt"
)
for case in "${cases[@]}"; do
  IFS='|' read -r want reason args <<<"$case"
  # shellcheck disable=SC2086 # the arguments are split on purpose
  "$bin" $args >"$tmp/out" 2>"$tmp/err" </dev/null
  got=$?
  first=$(head -n 1 "$tmp/err")
  if [ "$got" != "$want" ] || [[ "$first" != *"$reason"* ]] || ! grep -q '^usage: corvane' "$tmp/err" ||
     [ -s "$tmp/out" ]; then
    echo "FAILED: corvane $args: status $got (wanted $want), first line: $first"
    fail=1
  fi
done

# The answers that are not errors.
for flag in --help -h; do
  if ! "$bin" $flag >"$tmp/out" 2>"$tmp/err" || ! grep -q -- '--score-key KEY' "$tmp/out" ||
     ! grep -q 'script language is described' "$tmp/out" || [ -s "$tmp/err" ]; then
    echo "FAILED: corvane $flag"; fail=1
  fi
done
if ! "$bin" --version >"$tmp/out" || ! grep -Eq '^corvane [0-9]+\.[0-9]+\.[0-9]+$' "$tmp/out"; then
  echo "FAILED: corvane --version printed: $(cat "$tmp/out")"; fail=1
fi

# Refusals at start-up: one line that says why, exit 2.
expect_refusal() {  # reason, then the command
  local reason=$1; shift
  "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  local got=$?
  if [ $got != 2 ] || ! grep -q -- "$reason" "$tmp/err"; then
    echo "FAILED: $* ended with $got; wanted 2 and \"$reason\":"; cat "$tmp/err"; fail=1
  fi
}
expect_refusal "game's data cannot be read" \
  env CORVANE_RESOURCES="$tmp/empty" "$bin" --headless --data-dir "$tmp/d" --script "$tmp/ok.txt"
mkdir -p "$tmp/half/assets"
cp -r "$(dirname "$0")/../../assets/library" "$tmp/half/assets/"
expect_refusal "content" \
  env CORVANE_RESOURCES="$tmp/half" "$bin" --headless --data-dir "$tmp/d" --script "$tmp/ok.txt"
expect_refusal "no display" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$tmp/d"
expect_refusal "no place for saved games" \
  env -u HOME -u XDG_DATA_HOME "$bin" --headless --script "$tmp/ok.txt"

# A relative XDG_DATA_HOME is not a place: the saved games go under HOME instead.
printf 'wait\ntap enBtn\nwait\nexpect scene StartScene\n' >"$tmp/start.txt"
mkdir "$tmp/home" "$tmp/cwd"
(cd "$tmp/cwd" && HOME="$tmp/home" XDG_DATA_HOME=relative "$bin" --headless --script "$tmp/start.txt") \
  >"$tmp/out" 2>&1 || { echo "FAILED: the run with a relative XDG_DATA_HOME:"; cat "$tmp/out"; fail=1; }
if [ -e "$tmp/cwd/relative" ] || [ ! -d "$tmp/home/.local/share/corvane" ]; then
  echo "FAILED: a relative XDG_DATA_HOME was used:"; find "$tmp/cwd" "$tmp/home"; fail=1
fi

[ $fail -eq 0 ] && echo "command line: every case as expected"
exit $fail
