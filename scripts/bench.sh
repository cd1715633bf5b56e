#!/usr/bin/env bash
# Runs every benchmark of bench/ and then the long test (bench/long_test.sh), from a build folder
# where they are built (scripts/build.sh builds them). A benchmark that fails, reports an error
# or runs nothing fails the run.
# --short (CI): a few iterations of each, the longest benchmarks cut short (GT_BENCH_SHORT) and
# a long test of one hour, so that a benchmark that can no longer run is seen at once; its
# figures show that it ran, they are not for comparing.
# Usage: scripts/bench.sh [--short] [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
short=false
if [ "${1:-}" = --short ]; then
  short=true
  shift
fi
build=${1:-"$here/build"}
options=()
hours=(1 1000)
if $short; then
  options=(--benchmark_min_time=0.01)
  hours=(1)
  export GT_BENCH_SHORT=1
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=()
for source in "$here"/bench/*.cpp; do
  name=$(basename "$source" .cpp)
  program="$build/bench/$name"
  echo "== $name"
  if [ ! -x "$program" ]; then
    echo "$program is not built" >&2
    failed+=("$name")
    continue
  fi
  start=$(date +%s.%N)
  if ! "$program" "${options[@]}" --benchmark_out="$out/$name.json" --benchmark_out_format=json; then
    failed+=("$name")
  elif grep -q '"error_occurred": true' "$out/$name.json" || ! grep -q '"iterations"' "$out/$name.json"; then
    echo "$name reported an error or ran nothing" >&2
    failed+=("$name")
  fi
  awk -v s="$start" -v e="$(date +%s.%N)" -v n="$name" 'BEGIN { printf "== %s: %.1f s\n", n, e - s }'
done

echo "== long test"
"$here/bench/long_test.sh" "$build" "${hours[@]}" || failed+=(long_test)

if [ ${#failed[@]} -gt 0 ]; then
  echo "Benchmarks that could not run: ${failed[*]}" >&2
  exit 1
fi
echo "Every benchmark ran"
