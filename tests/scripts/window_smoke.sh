#!/usr/bin/env bash
# Plays a short script in the real window under a virtual X server, photographs the screen while
# the game is up, and checks that the window showed a picture and the script passed.
# Usage: window_smoke.sh BINARY SOURCE_DIR
set -euo pipefail
binary=$1
source_dir=$2

for tool in xvfb-run /usr/bin/import /usr/bin/convert; do
  command -v "$tool" >/dev/null || { echo "window_smoke: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A short play on screen, in real time: pick English, reach the title screen, photograph the stage.
cat >"$work/script.txt" <<EOF
wait 60
tap enBtn
wait 60
expect scene StartScene
screenshot $work/stage.png
EOF

# Runs inside the X server: starts the game, photographs the screen until it shows more than the
# black root window, then waits for the game's own verdict.
cat >"$work/inside.sh" <<'EOF'
set -uo pipefail
binary=$1 work=$2 preload=$3
LD_PRELOAD=$preload "$binary" --data-dir "$work/data" --seed 1 --script "$work/script.txt" >"$work/game.log" 2>&1 &
game=$!
colours=0
for _ in $(seq 1 40); do
  sleep 0.25
  kill -0 "$game" 2>/dev/null || break
  /usr/bin/import -window root "$work/screen.png" 2>/dev/null || continue
  colours=$(/usr/bin/convert "$work/screen.png" -format %k info: 2>/dev/null || echo 0)
  [ "$colours" -ge 8 ] && break
done
echo "$colours" >"$work/colours"
wait "$game"
echo $? >"$work/status"
EOF

# Under the sanitizers this run checks memory errors but not leaks: the system's X, D-Bus and GL
# libraries keep memory at exit and some are unloaded before the check, so their reports cannot
# even be attributed. Leaks of our own code are checked by every headless run and unit test.
# Such a build also draws with SDL's software renderer, because the sanitizer's unwinder can
# deadlock against the GL driver's code generator; the window path under test is the same.
preload=""
asan=$(ldd "$binary" | awk '/libasan/ {print $3}')
if [ -n "$asan" ]; then
  preload=$asan
  export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export SDL_RENDER_DRIVER=software
fi
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inside.sh" "$binary" "$work" "$preload" || true

status=$(cat "$work/status" 2>/dev/null || echo "none")
colours=$(cat "$work/colours" 2>/dev/null || echo 0)
fail=0
if [ "$status" != 0 ]; then
  echo "window_smoke: the game ended with status $status"
  fail=1
fi
if [ "$colours" -lt 8 ]; then
  echo "window_smoke: the screen showed only $colours colours while the game ran"
  fail=1
fi
if [ -f "$work/stage.png" ]; then
  size=$(/usr/bin/convert "$work/stage.png" -format '%wx%h' info:)
  stage_colours=$(/usr/bin/convert "$work/stage.png" -format %k info:)
  [ "$size" = 600x400 ] || { echo "window_smoke: stage screenshot is $size, not 600x400"; fail=1; }
  [ "$stage_colours" -ge 8 ] || { echo "window_smoke: stage screenshot has $stage_colours colours"; fail=1; }
else
  echo "window_smoke: the script's screenshot was not written"
  fail=1
fi
if [ $fail -ne 0 ]; then
  echo "--- game output"
  cat "$work/game.log" 2>/dev/null || true
  exit 1
fi
echo "window_smoke: passed (screen showed $colours colours)"
