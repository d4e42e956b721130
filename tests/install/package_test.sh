#!/usr/bin/env bash
# The Debian package of a build tree, packed as scripts/package packs its
# Release build: one qxbar_<version>_amd64.deb that holds the programs, their
# data, the desktop entries, the AppStream entry, the icons, the compressed
# man pages and the Debian documents under /usr and nothing else, names no
# path of the build or source tree, depends on the libraries dpkg-shlibdeps
# found and on the plug-ins and fonts the programs load at run time, and
# passes lintian and appstreamcli where they are installed. Packed a second
# time, later and into another folder, it has the same bytes.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
for tool in dpkg-deb dpkg-shlibdeps cmake; do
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
# A fixed time where the sources are no git checkout (an unpacked tarball).
git -C "$sources" rev-parse 2>/dev/null || export SOURCE_DATE_EPOCH=1700000000

deb=$("$sources/scripts/pack-deb" "$build" "$work/first" 2>"$work/pack.log") ||
  fail "pack-deb failed: $(cat "$work/pack.log")"
[[ $(basename "$deb") =~ ^qxbar_[0-9.]+-[0-9]+_amd64\.deb$ ]] || fail "the package is named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = qxbar ] || fail "the package is named $(field Package)"
[ "$(field Architecture)" = amd64 ] || fail "the architecture is $(field Architecture)"
depends=$(field Depends)
for need in libqt6widgets6 libqt6gui6 libglib2.0-0 libc6 libqt6svg6 \
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation; do
  grep -qE "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done

dpkg-deb -c "$deb" >"$work/listing"
awk '{print $6}' "$work/listing" | sed 's|/$||' | sort >"$work/contents"
layout='^\.(/usr(/bin(/[^/]+)?|/share(/(qxbar|applications|metainfo|icons|man)(/.*)?|/doc(/qxbar(/.*)?)?|/lintian(/overrides(/qxbar)?)?)?)?)?$'
outside=$(grep -vE "$layout" "$work/contents" || true)
[ -z "$outside" ] || fail "the package holds files outside its layout: $outside"
for file in bin/qxbar bin/qxpreset bin/qxini share/qxbar/QxBar.html \
  share/qxbar/windows/system/Shell32.dll share/applications/{qxbar,qxpreset}.desktop \
  share/metainfo/io.github.qxbar.QxBar.metainfo.xml \
  share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/qxbar.png \
  share/man/man1/{qxbar,qxpreset,qxini}.1.gz share/doc/qxbar/{copyright,changelog.Debian.gz}; do
  grep -qx "./usr/$file" "$work/contents" || fail "the package lacks /usr/$file"
done
owners=$(awk '$2 != "root/root"' "$work/listing")
[ -z "$owners" ] || fail "files not owned by root: $owners"

dpkg-deb -x "$deb" "$work/root"
traces=$(grep -rlaF -e "$sources/" -e "$build/" "$work/root" || true)
[ -z "$traces" ] || fail "packaged files name the build or source tree: $traces"
for entry in "$work"/root/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "the packaged $(basename "$entry") is not valid"
done
# The AppStream entry as a software centre reads it, with the desktop entry
# its launchable names.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net --strict "$work/root" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli on the package: $(cat "$work/appstream.log")"
fi

sleep 1
again=$("$sources/scripts/pack-deb" "$build" "$work/second" 2>"$work/pack.log") ||
  fail "the second pack-deb failed: $(cat "$work/pack.log")"
if ! cmp "$deb" "$again"; then
  command -v diffoscope >/dev/null && diffoscope "$deb" "$again" | head -n 40 >&2
  fail "two packings of one build differ"
fi

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
  lintian_result="lintian clean"
else
  lintian_result="lintian not run: it is not installed (Debian's lintian package)"
fi
echo "package checks passed: $(basename "$deb"), $(stat -c %s "$deb") bytes, packed twice alike; $lintian_result"
