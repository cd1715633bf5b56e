#!/usr/bin/env bash
# Sets up, builds and starts the operator program on the simulated rig, in a demonstration
# installation (the marker files of a fully equipped rig) under build/demo-install.
# Extra arguments go to gear-tester (for example --speed 60).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"

install="$here/build/demo-install"
mkdir -p "$install"
cp -n "$here"/scripts/demo-install/* "$install"/

command=("$here/build/src/gear-tester" --rig sim --install-dir "$install" "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a "${command[@]}"
fi
exec "${command[@]}"
