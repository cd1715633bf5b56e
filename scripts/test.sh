#!/usr/bin/env bash
# Sets up, builds and runs every test. Extra arguments go to ctest (for example -L unit).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)" "$@"
