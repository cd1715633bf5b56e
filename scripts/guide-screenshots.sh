#!/usr/bin/env bash
# Makes the user guide's pictures afresh: plays every operator script of docs/guide/scripts
# headless on the simulated rig, each in a fresh copy of its installation folder, and copies the
# pictures it takes into OUTPUT_DIR (docs/guide/images unless given).
#   guide-screenshots.sh [OUTPUT_DIR]
# Builds gear-tester in build/ first unless GEAR_TESTER names one to use.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
output=$(mkdir -p "${1:-$here/docs/guide/images}" && cd "${1:-$here/docs/guide/images}" && pwd)

tester=${GEAR_TESTER:-}
if [ -z "$tester" ]; then
  if [ -f "$here/build/build.ninja" ]; then
    cmake --build "$here/build" --target gear-tester >/dev/null
  else
    "$here/scripts/build.sh" "$here/build"
  fi
  tester="$here/build/src/gear-tester"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for script in "$here"/docs/guide/scripts/*.gts; do
  name=$(basename "$script" .gts)
  folder="$work/$name"
  mkdir -p "$folder"
  [ -d "${script%.gts}.install" ] && cp -r "${script%.gts}.install/." "$folder/"
  # The screenshots land in the working folder; the same start time every run keeps the
  # pictures' dates and figures the same.
  if (cd "$folder" && QT_QPA_PLATFORM=offscreen "$tester" --headless --script "$script" \
        --install-dir "$folder" --start 2026-01-05T08:00 >"$work/$name.log" 2>&1); then
    cp "$folder"/*.png "$output"/
    # The first two pages of each report its tests left in their archive folders.
    for report in "$folder"/*-*/*/*.pdf; do
      [ -e "$report" ] || continue
      pdftoppm -png -r 60 -f 1 -l 2 "$report" "$output/report_$(basename "$report" .pdf)"
    done
  else
    echo "$name.gts failed:" >&2
    grep -v -e XDG_RUNTIME_DIR -e propagateSizeHints "$work/$name.log" >&2 || true
    status=1
  fi
done
exit $status
