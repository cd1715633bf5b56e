#!/usr/bin/env bash
# A whole endurance test in virtual time, from Start to the archive, for each duration given
# in hours (default: 1 and 1000): the wall time and the largest resident size of the run. The
# torque is light (15 in-lb) so that the simulated gears outlast 1000 hours.
# Usage: bench/long_test.sh [BUILD_DIR] [HOURS...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
shift || true
hours=("${@:-1 1000}")
# shellcheck disable=SC2206
hours=(${hours[*]})
for h in "${hours[@]}"; do
  work=$(mktemp -d)
  cp "$here/bench/long_test/"* "$work/"
  seconds=$(awk -v h="$h" 'BEGIN { printf "%d", h * 3600 + 1200 }')
  cat > "$work/test.gts" <<SCRIPT
wait window mainmnu within 30
click mainmnu.mnus
wait window inpum5
type inpum5.oper smith
type inpum5.nt(0) 32
type inpum5.dp(0) 8
type inpum5.pa(0) 20
type inpum5.mat(0) steel
click inpum5.Check1
type inpum5.mat(1) bronze
type inpum5.ocd 4.000
type inpum5.lgs 1000
type inpum5.tor 15
type inpum5.tdh $h
type inpum5.fn LONG
click inpum5.Start
# The slide to the set-up's 4 in. of center distance (the rig's default zero is 0.4523 in.).
wait window cendis
rig slide to 113.088
wait 0.5
click cendis.Done
wait hidden cendis
wait window message
expect caption message "MACHINE WILL BECOME ACTIVE!"
click message.okay
wait hidden message
wait $seconds
expect caption mainmnu.tei "Test Complete. Select Stop Test."
click mainmnu.mnustp
wait window message
click message.yes
wait hidden message
wait window question
click question.Cancel
wait hidden question
wait 2
expect nofile m1.run
expect file stp_location.inp contains "LONG"
SCRIPT
  /usr/bin/time -f "%e %M" -o "$work/time.txt" \
    "$build/src/gear-tester" --headless --script "$work/test.gts" --install-dir "$work" --start 2026-01-05T08:00
  read -r wall rss < "$work/time.txt"
  records=$(($(cat "$work"/*-2026/LONG/LONG.run | wc -l) - 1))
  echo "$h h: $records records, wall ${wall} s, largest resident size $((rss / 1024)) MB"
  rm -rf "$work"
done
