#!/usr/bin/env bash
# CPU use of the program with its window open under Xvfb, in per cent of one core:
#   bench/desktop/cpu_usage.sh BUILD_DIR [busy|idle] [WxH] [SECONDS]
# busy = the node-kind screen (fire particles, a frame redrawn where it changes);
# idle = the still screen its Fade button leads to; list = playshelf on its game list;
# game = playshelf in the first game's first screen; sort_win, flight_ready, flight_play,
# tile_won, hex_play = the measured screens of bench/desktop/BenchScreens.h, opened by
# playshelf-benchscreens. WxH is the window (default: the program's own default on a
# 1280 x 1024 screen); the Xvfb screen is made large enough.
set -euo pipefail
build=${1:?build folder}
mode=${2:-busy}
frame=${3:-}
seconds=${4:-10}
exe="$build/app/playshelf-nodekinds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

screen="1280x1024x24"
args=(--data-dir "$work/data" --script "$work/script.txt")
if [ -n "$frame" ]; then
  w=${frame%x*}; h=${frame#*x}
  screen="$((w + 100))x$((h + 100))x24"
  args+=(--frame "$frame")
fi
case "$mode" in
  idle) printf 'frames 2\ntapnode name=fade\nframes 60\n' > "$work/script.txt" ;;
  list) exe="$build/app/playshelf"; printf 'frames 2\n' > "$work/script.txt" ;;
  game) exe="$build/app/playshelf"; printf 'frames 2\ntapnode tag=1\nframes 30\n' > "$work/script.txt" ;;
  sort_win|flight_ready|flight_play|tile_won|hex_play)
    exe="$build/app/playshelf-benchscreens"; export PLAYSHELF_BENCH_SCREEN="$mode"
    printf 'frames 2\n' > "$work/script.txt" ;;
  *) printf 'frames 2\n' > "$work/script.txt" ;;
esac

xvfb-run -a -s "-screen 0 $screen" sh -c "\"$exe\" ${args[*]} 2>/dev/null & echo \$! > '$work/pid'; wait" &
runner=$!
sleep 3  # start-up and the script
pid=$(cat "$work/pid")
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks); s1=$(date +%s.%N)
kill -TERM "$pid"
wait "$runner" || true
awk -v t="$((t1 - t0))" -v hz="$hz" -v s0="$s0" -v s1="$s1" -v m="$mode" -v f="${frame:-default}" \
  'BEGIN { printf "%s screen, window %s: %.1f %% of one core\n", m, f, 100 * t / hz / (s1 - s0) }'
