#!/usr/bin/env bash
# The Debian package of a build tree: one qxbar_<version>_amd64.deb that
# holds the programs, their data, the desktop entry, the icons and the man
# pages under /usr and nothing else, names no path of the build or source
# tree, and depends on the libraries dpkg-shlibdeps found and on the plug-ins
# and fonts the programs load at run time.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian's dpkg-dev and cmake have the packaging tools)"
    exit 77
  fi
done
build=$(cd "$1" && pwd)
sources=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/qxbar-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -n 5 "$work/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/qxbar_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = qxbar ] || fail "the package is named $(field Package)"
[ "$(field Architecture)" = amd64 ] || fail "the architecture is $(field Architecture)"
depends=$(field Depends)
for need in libqt6widgets6 libqt6gui6 libglib2.0-0 libc6 libqt6svg6 \
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation; do
  grep -qE "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|/$||' | sort >"$work/contents"
outside=$(grep -vE '^\.(/usr(/bin(/[^/]+)?|/share(/(qxbar|applications|icons|man)(/.*)?)?)?)?$' "$work/contents" || true)
[ -z "$outside" ] || fail "the package holds files outside its layout: $outside"
for file in bin/qxbar bin/qxpreset bin/qxini share/qxbar/QxBar.html \
  share/qxbar/windows/system/Shell32.dll share/applications/qxbar.desktop \
  share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/qxbar.png \
  share/man/man1/{qxbar,qxpreset,qxini}.1; do
  grep -qx "./usr/$file" "$work/contents" || fail "the package lacks /usr/$file"
done

dpkg-deb -x "$deb" "$work/root"
traces=$(grep -rlaF -e "$sources/" -e "$build/" "$work/root" || true)
[ -z "$traces" ] || fail "packaged files name the build or source tree: $traces"
desktop-file-validate "$work/root/usr/share/applications/qxbar.desktop" ||
  fail "the packaged desktop entry is not valid"
echo "package checks passed: $(basename "$deb"), $(stat -c %s "$deb") bytes"
