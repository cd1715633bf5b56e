#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it: its files, its control fields,
# lintian, and that the desktop entry's command lays out the demonstration installation and
# starts the program on it. check_package.sh BUILD-FOLDER WORK-FOLDER
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
faults=0
fault() {
  echo "FAULT: $*" >&2
  faults=$((faults + 1))
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(ls "$work"/gear-tester_*.deb)

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/gear-tester ./usr/bin/gear-rig-sim \
  ./usr/share/applications/gear-tester.desktop ./usr/share/icons/hicolor/scalable/apps/gear-tester.svg \
  ./usr/share/man/man1/gear-tester.1.gz ./usr/share/man/man1/gear-rig-sim.1.gz \
  ./usr/share/doc/gear-tester/copyright ./usr/share/doc/gear-tester/changelog.gz \
  ./usr/share/doc/gear-tester/README.md ./usr/share/doc/gear-tester/automation.md \
  ./usr/share/doc/gear-tester/architecture.md ./usr/libexec/gear-tester/gear-tester-demo \
  ./usr/share/gear-tester/demo-install/client1.yes ./usr/share/gear-tester/web/index.html \
  ./usr/share/gear-tester/web/vendor/mqtt.min.js ./usr/share/gear-tester/web/vendor/LICENSES.txt \
  ./usr/share/gear-tester/mosquitto/gear-tester-lab.conf ./usr/share/gear-tester/mosquitto/gear-tester-lab.acl; do
  grep -qxF "$path" <<<"$contents" || fault "the package lacks $path"
done

info=$(dpkg-deb -I "$deb")
for field in "Package: gear-tester" "Section: science" "Maintainer: .*<.*@.*>" "Depends: .*libqt6widgets6" \
  "Depends: .*qt6-qpa-plugins" "Depends: .*fonts-liberation" "Description: .+"; do
  grep -qE "^ ?$field" <<<"$info" || fault "the control file has no \"$field\""
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/gear-tester.desktop" || fault "the desktop entry is not valid"
fi
exec_line=$(grep '^Exec=' "$root/usr/share/applications/gear-tester.desktop")
[ "$exec_line" = "Exec=/usr/libexec/gear-tester/gear-tester-demo" ] || fault "the desktop entry runs $exec_line"
version=$("$root/usr/bin/gear-tester" --version)
grep -qE '^gear-tester [0-9]+\.[0-9]+\.[0-9]+$' <<<"$version" || fault "gear-tester --version says \"$version\""
[[ "$deb" == */gear-tester_"${version#gear-tester }"_*.deb ]] || fault "$deb is not version ${version#gear-tester }"

# The desktop entry's command, run from the unpacked package: first use lays out the demonstration
# installation in the user's folder, and the program starts on it.
home="$work/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen \
  "$root/usr/libexec/gear-tester/gear-tester-demo" --screenshot "$work/main.png" >"$work/demo.log" 2>&1 ||
  fault "the desktop entry's command failed: $(cat "$work/demo.log")"
demo="$home/.local/share/gear-tester/demo"
[ -f "$demo/client1.yes" ] || fault "no demonstration installation in $demo"
[ -s "$work/main.png" ] || fault "the program did not start on the demonstration installation"

lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E:' "$work/lintian.log"; then
  fault "lintian reports errors:"
  grep '^E:' "$work/lintian.log" >&2
fi
echo "lintian (warnings allowed):"
cat "$work/lintian.log"

[ "$faults" -eq 0 ] || exit 1
echo "package $deb checked"
