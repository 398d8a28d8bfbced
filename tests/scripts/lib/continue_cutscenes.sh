# Shared by the scripts that continue cutscenes: each case saves a game by the switch into a
# cutscene, continues it from the title screen, and checks the place the cutscene leads on to.
# Each case is "cutscene|room|steps before the switch|where it leads|checks there", the steps
# and checks separated by ";". Needs $bin (the game) and $tmp (a scratch folder).

cutscene_steps() { tr ';' '\n' <<<"$1"; }

# run_play NAME DATA_DIR SCRIPT   plays the script headless and strict, stops the test on failure
run_play() {
    if ! "$bin" --headless --strict --seed 5 --data-dir "$2" --script "$3" >"$tmp/out" 2>&1; then
        echo "$1 failed:"; cat "$3"; cat "$tmp/out"; exit 1
    fi
}

# continue_cutscenes CASE...
continue_cutscenes() {
    local case movie room before target checks dir
    for case in "$@"; do
        IFS='|' read -r movie room before target checks <<<"$case"
        dir="$tmp/$movie"
        { printf 'wait\ntap enBtn\nwait\nset isGameStated true\n'; cutscene_steps "$before"
          printf 'goto %s %s\nexpect scene %s\n' "$movie" "$room" "$movie"; } >"$tmp/save.txt"
        run_play "saving in $movie" "$dir" "$tmp/save.txt"
        { printf 'wait\ntap enBtn\nwait\ntap continuebtn\nadvance 1500\nexpect scene %s\n' "$movie"
          printf 'wait\nexpect scene %s\n' "$target"; cutscene_steps "$checks"; } >"$tmp/continue.txt"
        run_play "continuing in $movie" "$dir" "$tmp/continue.txt"
    done
}
