#!/usr/bin/env bash
# Runs every test while both cores are kept busy, as on a shared or slow machine: a test that
# waits a fixed time or races a server shows up here. The load is stress-ng --cpu 2 when it is
# installed, else two busy shell loops. Arguments go to ctest (for example -L unit).
# Usage: scripts/test-loaded.sh [CTEST ARGUMENTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" "$here/build"

load=()
if command -v stress-ng >/dev/null; then
  stress-ng --cpu 2 --quiet &
  load+=($!)
else
  for _ in 1 2; do
    (while :; do :; done) &
    load+=($!)
  done
fi
trap 'kill "${load[@]}" 2>/dev/null || true' EXIT

start=$(date +%s)
status=0
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)" "$@" || status=$?
echo "Every test under load: exit status $status after $(($(date +%s) - start)) s"
exit $status
