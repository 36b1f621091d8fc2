#!/usr/bin/env bash
# Start-up and memory figures on the build's own resource root and on a stand-in root with
# about 300 MB of sheet pixels (the sheets no game fills yet stood in by copies of the largest):
#   bench/startup/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
standin=$(mktemp -d)/resources
trap 'rm -rf "$(dirname "$standin")"' EXIT
bash "$here/standin_root.sh" "$build/resources" "$standin" 300 | tail -1
for root in "$build/resources" "$standin"; do
  echo "== $root"
  PLAYSHELF_BENCH_RESOURCES=$root xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/bench/startup/startup_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
  "$build/bench/startup/memory_report" --resources "$root"
done
