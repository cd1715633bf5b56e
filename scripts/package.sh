#!/usr/bin/env bash
# Builds the gear tester as the README does and makes its Debian package with CPack:
# package.sh [BUILD-FOLDER] leaves gear-tester_VERSION_ARCH.deb in the build folder (build/
# unless named). Install it with: apt install ./build/gear-tester_*.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$build"
(cd "$build" && cpack -G DEB)
ls "$build"/gear-tester_*.deb
