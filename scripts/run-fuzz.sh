#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for FUZZ_SECONDS (default 60) each,
# from its seeds in fuzz/corpus/<name>/ (the decoder and its XML reader also
# from the shared GSDML files). The corpus a run grows lives in a temporary folder, never in the
# source tree. A crash, leak, time-out or memory blow-up fails the run and
# prints the input that caused it (hex) with the command that reproduces it.
set -uo pipefail
build=${1:?usage: run-fuzz.sh <fuzz build folder>}
seconds=${FUZZ_SECONDS:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
gsdml=${TESSRIX_GSDML_CORPUS:-$src/../shared/testdata/gsdml}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
targets=("$build"/fuzz/fuzz_*)
[ -x "${targets[0]}" ] || { echo "no fuzz targets in $build/fuzz"; exit 1; }
for t in "${targets[@]}"; do
  name=$(basename "$t"); name=${name#fuzz_}
  corpus="$work/$name"; mkdir -p "$corpus" "$work/artifacts-$name"
  seeds=("$src/fuzz/corpus/$name")
  if [ "${name%_dom}" = gsdml ] && [ -d "$gsdml" ]; then seeds+=("$gsdml"); fi
  echo "== fuzz_$name (${seconds}s)"
  if ! "$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=1048576 \
        -artifact_prefix="$work/artifacts-$name/" -print_final_stats=1 \
        "$corpus" "${seeds[@]}" > "$work/$name.log" 2>&1; then
    failed+=("$name")
    tail -n 60 "$work/$name.log"
    for a in "$work/artifacts-$name"/*; do
      [ -f "$a" ] || continue
      echo "-- input $(basename "$a") ($(stat -c %s "$a") bytes), reproduce with: $t <file of these bytes>"
      od -A x -t x1z -v "$a" | head -n 64
    done
  else
    grep -E "stat::number_of_executed_units|Done " "$work/$name.log" | tail -n 2
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz targets failed: ${failed[*]}"
  exit 1
fi
echo "all ${#targets[@]} fuzz targets ran clean"
