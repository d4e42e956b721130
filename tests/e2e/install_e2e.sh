#!/usr/bin/env bash
# The installed programs: `cmake --install` into a temporary DESTDIR lays out
# bin, share/qxbar, the desktop entry, the icons and the man pages, with no
# trace of the build or source tree. The installed bar, started with an empty
# config folder, finds its stand-in icon library under share/qxbar, keeps its
# profile in $XDG_CONFIG_HOME/qxbar (also though root may write the install
# folder), writes its settings there when ended, and QxPreset writes the same
# Gp.INI; nothing is written into the install folder.
source "$(dirname "$0")/xsession.sh" "$1"
build=$(cd "$E2E_BIN/.." && pwd)
sources=$(cd "$(dirname "$0")/../.." && pwd)
root="$E2E_DIR/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >"$E2E_DIR/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$E2E_DIR/install.log")"
usr="$root/usr"
for file in bin/qxbar bin/qxpreset bin/qxini share/qxbar/windows/system/Shell32.dll \
  share/qxbar/QxBar.html share/applications/{qxbar,qxpreset}.desktop \
  share/metainfo/io.github.qxbar.QxBar.metainfo.xml share/doc/qxbar/copyright \
  share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/qxbar.png \
  share/man/man1/{qxbar,qxpreset,qxini}.1.gz; do
  [ -f "$usr/$file" ] || fail "the install lacks $file"
done
for side in 16 32 48 256; do
  [ "$(identify -format %wx%h "$usr/share/icons/hicolor/${side}x${side}/apps/qxbar.png")" = "${side}x${side}" ] ||
    fail "the ${side} pixel icon has another size"
done
traces=$(grep -rlaF -e "$sources/" -e "$build/" "$root" || true)
[ -z "$traces" ] || fail "installed files name the build or source tree: $traces"

snapshot() { (cd "$root" && find . -printf '%p %s %T@\n' | sort); }
snapshot >"$E2E_DIR/installed.before"

export HOME="$E2E_DIR/home" XDG_CONFIG_HOME="$E2E_DIR/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
profile="$XDG_CONFIG_HOME/qxbar"
cd "$E2E_DIR"
e2e_start_x
"$usr/bin/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
bar_pid=$!
E2E_PIDS+=($bar_pid)
e2e_wait_window QxBar >/dev/null || fail "the installed bar did not appear"
e2e_wait_state QxBar "IsViewable 196 0 632 20" || fail "the bar is at $E2E_LAST_STATE"
sleep 0.5

# Slot 3 is empty: a left click opens its group settings; the small square
# takes icon 0 of the stand-in library into the preview at (78, 33).
xdotool mousemove $((196 + 18 * 3 - 16 + 7)) 9 click 1
dialog=$(e2e_wait_window 'グループ設定 \(3\)') || fail "the group settings dialog did not appear"
sleep 0.5
read -r dx dy <<<"$(e2e_client_origin "$dialog")"
preview="16x16+$((dx + 78))+$((dy + 33))"
convert -size 16x16 xc:'#c0c0c0' "$E2E_DIR/face.png"
icon_pixels() {
  e2e_crop "$1" "$1-preview" "$preview"
  e2e_diff_count "$1-preview" face
}
e2e_shot empty
[ "$(icon_pixels empty)" = 0 ] || fail "the preview shows an icon before one is chosen"
e2e_click_in "$dialog" 65 36
sleep 0.5
e2e_shot chosen
shown=$(icon_pixels chosen)
[ "$shown" -ge 64 ] || fail "the preview shows $shown icon pixels: the icon library was not found"
xdotool type --delay 50 'Tools'   # a group without a name is deleted, not stored
sleep 0.3
e2e_click_in "$dialog" 198 40   # 設定
sleep 0.7
for _ in $(seq 100); do grep -q '^IconNo=' "$profile/Gp.INI" 2>/dev/null && break; sleep 0.1; done
[ -f "$profile/Gp.INI" ] || fail "storing the group wrote no $profile/Gp.INI"
grep -q "^IconName=$usr/share/qxbar/windows/system/Shell32.dll"$'\r$' "$profile/Gp.INI" ||
  fail "the stored icon is not the installed library: $(grep IconName "$profile/Gp.INI")"
grep -q '^\[Settei\]' "$profile/Gp.INI" && fail "the bar wrote its settings before it ended"

e2e_stop "$bar_pid"
grep -q $'^UpDown=B\r$' "$profile/Gp.INI" || fail "ending the bar did not write its settings to Gp.INI"

# QxPreset writes the bar's own Gp.INI, whatever the spelling it would give
# a new one.
"$usr/bin/qxpreset" >"$E2E_DIR/qxpreset.log" 2>&1 &
preset_pid=$!
E2E_PIDS+=($preset_pid)
question=$(e2e_wait_window 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ') || fail "qxpreset's question did not appear"
sleep 0.5
xdotool windowactivate --sync "$question" key Return
for _ in $(seq 100); do grep -q '^WorkDir29=' "$profile/Gp.INI" && break; sleep 0.1; done
grep -q $'^WorkDir1='"$usr/share/qxbar/windows"$'\r$' "$profile/Gp.INI" ||
  fail "qxpreset did not write the standard tools into the bar's Gp.INI"
done_box=$(e2e_wait_window 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ') || fail "qxpreset's confirmation did not appear"
sleep 0.3
xdotool windowactivate --sync "$done_box" key Return
for _ in $(seq 50); do kill -0 "$preset_pid" 2>/dev/null || break; sleep 0.1; done
wait "$preset_pid" || fail "qxpreset ended with $?"
[ "$(ls "$profile")" = "Gp.INI" ] || fail "the profile folder holds $(ls "$profile" | tr '\n' ' ')"

snapshot >"$E2E_DIR/installed.after"
diff "$E2E_DIR/installed.before" "$E2E_DIR/installed.after" >"$E2E_DIR/installed.diff" ||
  fail "the programs changed the install folder: $(cat "$E2E_DIR/installed.diff")"
echo "install end-to-end checks passed"
