# Shared by the scripts that continue games saved while entering a cutscene.
# continue_cutscenes BIN WORK_DIR CASE...   each case "cutscene|room|steps before|where it leads|checks"
# (steps separated by ;): a game saved by the switch into the cutscene, after the steps before it,
# is continued from the title screen; the cutscene plays again from its start and leads on to the
# place named, where the checks must hold. Exits 1 at the first case that fails.
continue_cutscenes() {
    local bin=$1 tmp=$2; shift 2
    local case movie room before target checks dir n=0
    for case in "$@"; do
        n=$((n + 1))
        IFS='|' read -r movie room before target checks <<<"$case"
        dir="$tmp/$n-$movie"
        { printf 'wait\ntap enBtn\nwait\nset isGameStated true\n'; tr ';' '\n' <<<"$before"
          printf 'goto %s %s\nexpect scene %s\n' "$movie" "$room" "$movie"; } >"$tmp/save.txt"
        play_or_fail "$bin" "saving in $movie" "$dir" "$tmp/save.txt" "$tmp/out"
        { printf 'wait\ntap enBtn\nwait\ntap continuebtn\nadvance 1500\nexpect scene %s\n' "$movie"
          printf 'wait\nexpect scene %s\n' "$target"; tr ';' '\n' <<<"$checks"; } >"$tmp/continue.txt"
        play_or_fail "$bin" "continuing in $movie" "$dir" "$tmp/continue.txt" "$tmp/out"
    done
}

# play_or_fail BIN WHAT DATA_DIR SCRIPT OUT   plays the script strictly, or prints it and its output and exits 1
play_or_fail() {
    if ! "$1" --headless --strict --seed 5 --data-dir "$3" --script "$4" >"$5" 2>&1; then
        echo "$2 failed:"; cat "$4"; cat "$5"; exit 1
    fi
}
