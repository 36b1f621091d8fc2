#!/usr/bin/env bash
# The window's CPU use on every measured screen at the default window size (498 x 1080) and
# at 1080 x 2340, through cpu_usage.sh, three runs at a time:
#   bench/desktop/cpu_table.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-10}
here=$(dirname "$0")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
run() { bash "$here/cpu_usage.sh" "$build" "$1" "$2" "$seconds" 2>/dev/null >> "$out"; }
for size in 498x1080 1080x2340; do
  run sort_win "$size" & run flight_ready "$size" & run flight_play "$size" & wait
  run tile_won "$size" & run hex_play "$size" & run list "$size" & wait
done
sort "$out"
