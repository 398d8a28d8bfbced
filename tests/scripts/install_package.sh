#!/usr/bin/env bash
# The game installed under a prefix, and unpacked from its Debian package, plays a script with
# the installed binary, which finds its data beside itself; the desktop entry and the AppStream
# metainfo pass their validators, and the package names its libraries and the font it needs.
# Usage: install_package.sh BINARY SOURCE_DIR
set -uo pipefail
bin=$1
build=$(dirname "$(realpath "$bin")")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
say_fail() { echo "FAILED: $*"; fail=1; }

cat >"$tmp/play.txt" <<'PLAY'
wait
tap enBtn
wait
expect scene StartScene
goto House01
wait
expect scene House01
PLAY

plays() {  # installed binary, label
  if ! env -u CORVANE_RESOURCES "$1" --headless --seed 1 --data-dir "$tmp/data-$2" --script "$tmp/play.txt" \
       >"$tmp/out-$2" 2>&1 || ! grep -q 'expect scene House01' "$tmp/out-$2"; then
    say_fail "the $2 binary did not play the script:"; cat "$tmp/out-$2"
  fi
}

# Installed under a prefix.
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
for f in bin/corvane share/corvane/assets/library/screens.xml share/corvane/content/labels.xml \
         share/icons/hicolor/scalable/apps/corvane.svg share/icons/hicolor/48x48/apps/corvane.png \
         share/man/man6/corvane.6.gz; do
  [ -e "$tmp/prefix/$f" ] || say_fail "the installation lacks $f"
done
plays "$tmp/prefix/bin/corvane" installed
desktop-file-validate "$tmp/prefix/share/applications/org.corvane.Corvane.desktop" ||
  say_fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net --explain "$tmp/prefix/share/metainfo/org.corvane.Corvane.metainfo.xml" \
  >"$tmp/appstream.log" 2>&1 || { say_fail "appstreamcli refused the metainfo:"; cat "$tmp/appstream.log"; }

# The Debian package, unpacked into a root of its own.
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg") >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "cpack made no .deb:"; cat "$tmp/cpack.log"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libcurl4 libpugixml1v5 fonts-wqy-microhei; do
  [[ "$depends" == *"$needed"* ]] || say_fail "the package does not depend on $needed: $depends"
done
# Every dependency can be met here, where the game runs.
IFS=',' read -ra alternatives <<<"$depends"
for alternative in "${alternatives[@]}"; do
  first=$(echo "$alternative" | sed -E 's/^ *//; s/[ (|].*//')
  dpkg-query -W -f='${Status}' "$first" 2>/dev/null | grep -q "install ok installed" ||
    say_fail "the package needs $first, which is not installed here"
done
dpkg-deb -x "$deb" "$tmp/root"
[ -x "$tmp/root/usr/bin/corvane" ] || say_fail "the package has no usr/bin/corvane"
plays "$tmp/root/usr/bin/corvane" packaged

[ $fail -eq 0 ] && echo "installed and packaged game plays; desktop files validate"
exit $fail
