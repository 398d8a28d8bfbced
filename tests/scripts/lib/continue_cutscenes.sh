# Shared by the scripts that continue saved cutscenes. Each case is
#   "cutscene|room|steps before the switch|where it leads|checks there"
# with steps separated by ";": the game is saved by the switch into the cutscene, then Continue
# Game plays it again from its start, and it must lead on to the place named, where the checks
# pass. Needs $bin; makes the work directory $tmp, removed at exit.

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

steps() { tr ';' '\n' <<<"$1"; }

run() {  # NAME DATA_DIR SCRIPT
    if ! "$bin" --headless --strict --seed 5 --data-dir "$2" --script "$3" >"$tmp/out" 2>&1; then
        echo "$1 failed:"; cat "$3"; cat "$tmp/out"; exit 1
    fi
}

continue_cases() {  # CASE...
    local case movie room before target checks dir
    for case in "$@"; do
        IFS='|' read -r movie room before target checks <<<"$case"
        dir="$tmp/$movie$room"
        { printf 'wait\ntap enBtn\nwait\nset isGameStated true\n'; steps "$before"
          printf 'goto %s %s\nexpect scene %s\n' "$movie" "$room" "$movie"; } >"$tmp/save.txt"
        run "saving in $movie $room" "$dir" "$tmp/save.txt"
        { printf 'wait\ntap enBtn\nwait\ntap continuebtn\nadvance 1500\nexpect scene %s\n' "$movie"
          printf 'wait\nexpect scene %s\n' "$target"; steps "$checks"; } >"$tmp/continue.txt"
        run "continuing in $movie $room" "$dir" "$tmp/continue.txt"
    done
}
