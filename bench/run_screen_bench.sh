#!/usr/bin/env bash
# Runs the screen benchmarks in a private X server large enough for a 3840 x 2160 field.
set -euo pipefail
build=${1:-build}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$build/game/images" "$folder/images"
mkdir -p "$folder/Monsters"
BENCH_PROGRAM_FOLDER=$folder \
  xvfb-run -a -s "-screen 0 3840x2160x24" "$build/bench/screen_bench" \
  --benchmark_repetitions=${REPETITIONS:-5} --benchmark_report_aggregates_only=true "${@:2}"
