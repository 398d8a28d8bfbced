#!/usr/bin/env bash
# Runs one fuzz target: first every regression input once, then SECONDS of fuzzing over its
# corpus. New inputs it finds go to SCRATCH, never into the repository's corpus.
# Usage: run.sh TARGET_BINARY SECONDS FUZZ_SOURCE_DIR SCRATCH_DIR
set -euo pipefail
binary=$1 seconds=$2 source=$3 scratch=$4
name=$(basename "$binary")
corpus="$source/corpus/$name"
regressions="$source/regressions/$name"
mkdir -p "$scratch"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# Inputs as long as real ones: the text documents are some 60 kB together, a line of HTML text or
# a saved game a few kB; longer ones only slow the search down.
case "$name" in
    TextDocumentsFuzz|StoreFileFuzz) longest=65536 ;;
    AssetDataFuzz) longest=16384 ;;
    *) longest=4096 ;;
esac
# The game's own console lines would cost more than the inputs; sanitizer reports still show.
options=(-timeout=10 -rss_limit_mb=4096 -max_len=$longest -print_final_stats=1 -close_fd_mask=3)
if compgen -G "$regressions/*" >/dev/null; then
    "$binary" "${options[@]}" "$regressions"/* 2>"$scratch.regressions.log" ||
        { cat "$scratch.regressions.log"; echo "$name: a regression input fails again"; exit 1; }
fi
"$binary" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="$scratch/" \
    "$scratch" "$corpus" 2>"$scratch.log" ||
    { tail -60 "$scratch.log"; echo "$name: the fuzzer found a fault; the input is in $scratch/"; exit 1; }
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch.log" | grep -o '[0-9]*$' || echo "?")
echo "$name: $runs executions in $seconds s without a fault"
