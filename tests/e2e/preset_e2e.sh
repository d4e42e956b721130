#!/usr/bin/env bash
# QxPreset beside a running bar: its question answered はい with the
# keyboard writes the standard tools, the bar's standard-tools column shows
# the rows, and the calculator row starts the desktop's calculator.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder
cp "$E2E_BIN/qxpreset" "$E2E_PROG/"

# A desktop of our own: a calculator that writes a marker, a text editor as
# the default application of text, each with an icon of its own colour.
export XDG_DATA_HOME="$E2E_DIR/data" XDG_CONFIG_HOME="$E2E_DIR/config"
export XDG_DATA_DIRS="$E2E_DIR/system:/usr/share"
apps="$XDG_DATA_HOME/applications"
mkdir -p "$apps" "$XDG_CONFIG_HOME" "$E2E_DIR/system"
convert -size 16x16 xc:'#ff0000' "$E2E_DIR/calc.png"
convert -size 16x16 xc:'#0000ff' "$E2E_DIR/editor.png"
cat >"$E2E_DIR/calc.sh" <<SCRIPT
#!/bin/sh
pwd >"$E2E_DIR/calculated"
SCRIPT
chmod +x "$E2E_DIR/calc.sh"
cat >"$apps/qx-e2e-calculator.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Test Calculator
Exec=$E2E_DIR/calc.sh
Icon=$E2E_DIR/calc.png
Categories=Utility;Calculator;
ENTRY
cat >"$apps/qx-e2e-editor.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Test Editor
Exec=/bin/true %f
Icon=$E2E_DIR/editor.png
MimeType=text/plain;
ENTRY
printf '[Default Applications]\ntext/plain=qx-e2e-editor.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
sleep 0.5

"$E2E_PROG/qxpreset" >"$E2E_DIR/qxpreset.log" 2>&1 &
preset_pid=$!
E2E_PIDS+=($preset_pid)
question=$(e2e_wait_window 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ') || fail "the question did not appear"
sleep 0.5
e2e_shot question
xdotool windowactivate --sync "$question" key Return   # はい is the default answer
for _ in $(seq 100); do grep -q $'^WorkDir29=' "$E2E_PROG/Gp.ini" 2>/dev/null && break; sleep 0.1; done
grep -q $'^ExeName4=Calc.exe\r$' "$E2E_PROG/Gp.ini" || fail "the standard tools were not written"
done_box=$(e2e_wait_window 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ') || fail "the completion message did not appear"
sleep 0.5
e2e_shot done
xdotool windowactivate --sync "$done_box" key Return
for _ in $(seq 50); do kill -0 "$preset_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$preset_pid" 2>/dev/null && fail "qxpreset did not end after its completion message"
wait "$preset_pid" || fail "qxpreset ended with $?"

# The standard-tools area is cell 32; its column hangs under it at x 754.
xdotool mousemove $((196 + 567)) 9 click 1
sleep 0.7
e2e_shot tools
column=754
icon() { echo $((column + 9)) $((20 + 18 * $1 + 9)); }
e2e_expect_pixel tools $(icon 1) 0000ff   # メモ帳: the editor of text
e2e_expect_pixel tools $(icon 4) ff0000   # 電卓: the calculator
e2e_expect_pixel tools $(icon 5) c0c0c0   # the separator row is empty
xdotool mousemove $(icon 4) click 1
e2e_wait_file "$E2E_DIR/calculated" || fail "row 4 did not start the calculator"
echo "QxPreset end-to-end checks passed"
