#!/usr/bin/env bash
# Installs what building and testing the gear tester needs, when it is missing. As root it
# uses apt-get; otherwise it names the packages to install. With --fuzz it also installs clang
# and its runtime libraries (libFuzzer, the sanitizers) for scripts/fuzz.sh.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # Rebuilds, and builds of a fresh clone on a machine that built before, reuse compiled objects.
  ccache
  qt6-base-dev qt6-charts-dev libgl-dev
  # The saved graphs are drawn with QCustomPlot; their benchmark times gnuplot beside it.
  libqcustomplot-dev zlib1g-dev gnuplot-nox
  libgtest-dev libgmock-dev libbenchmark-dev
  # The digital I/O board of the center-distance encoder on a real rig.
  libcomedi-dev
  # The acquisition unit of a real rig as a networked module on Modbus TCP.
  libmodbus-dev
  xvfb xauth
  # The built-in sound analyzer captures the sound card through ALSA.
  libasound2-dev
  # Remote telemetry goes to a message broker through libmosquitto; its tests run a real broker.
  libmosquitto-dev mosquitto mosquitto-clients
  # The lab's exports are HDF5 files on Debian's library; its tests read them back with its tools.
  libhdf5-dev hdf5-tools
  # The test reports are PDFs: their tests read them back with poppler's pdftotext and pdftoppm.
  poppler-utils
  # Faces as wide as the ones the windows were laid out in, so that captions fit as designed.
  fonts-liberation
  # The package test: makes the Debian package (dpkg-shlibdeps is in dpkg-dev) and checks it.
  dpkg-dev lintian desktop-file-utils
  # The printouts' tests read the text on a PDF's page with pdftotext.
  poppler-utils
  # The lab page (web/): its libraries come from the npm registry, its test drives chromium.
  nodejs chromium
)
# Debian's nodejs leaves npm to a package of its own; NodeSource's carries it.
command -v npm >/dev/null || packages+=(npm)
if [ "${1:-}" = --fuzz ]; then
  # libFuzzer comes with the runtime libraries, which clang only recommends.
  packages+=(clang libclang-rt-dev)
fi

# The lab page's libraries as web/package-lock.json pins them, which the build vendors into the
# page; again only when the lock file changed.
install_web_libraries() {
  local web="$(cd "$(dirname "$0")/.." && pwd)/web"
  [ "$web/node_modules/.package-lock.json" -nt "$web/package-lock.json" ] && return
  npm ci --prefix "$web" --no-audit --no-fund --loglevel=error
}

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && { install_web_libraries; exit 0; }

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
install_web_libraries
