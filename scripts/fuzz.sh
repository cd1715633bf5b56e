#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer over the whole program) in build-fuzz/ and runs each from its seed
# corpus for a while: fuzz.sh [SECONDS] [TARGET...] (SECONDS per target, 30 unless given; all
# targets unless named, e.g. fuzz.sh 60 controller_interpreter). Fails when any target finds a
# fault; the input that shows it is kept in build-fuzz/findings/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
seconds=${1:-30}
shift || true

"$here/scripts/setup.sh" --fuzz
# Light optimisation and line tables only: the build is a good part of the step's time, and a
# finding's stack trace needs no more.
"$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
  -DCMAKE_CXX_COMPILER=clang++ -DGT_BUILD_FUZZ=ON -DGT_BUILD_QT=OFF -DGT_BUILD_TESTS=OFF -DGT_BUILD_BENCH=OFF

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$here"/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

mkdir -p "$build/findings" "$build/logs"
failed=()
for target in "${targets[@]}"; do
  # What the fuzzer learns goes to the build folder; the seeds in the tree stay as written.
  mkdir -p "$build/corpus/$target"
  log="$build/logs/$target.log"
  echo "fuzz_$target: ${seconds} s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$target-" "$build/corpus/$target" "$here/fuzz/corpus/$target" \
      >"$log" 2>&1; then
    failed+=("$target")
    tail -n 40 "$log" >&2
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
echo "Fuzzing found nothing in ${#targets[@]} targets."
