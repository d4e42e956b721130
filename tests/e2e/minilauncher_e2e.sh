#!/usr/bin/env bash
# A group's mini launcher drops under its cell, a row starts its app in its
# working folder, and a right click opens the app settings dialog whose
# stored title reaches Gp.INI.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder

work="$E2E_DIR/work folder"
mkdir -p "$work"
convert -size 16x16 xc:'#ff0000' "$E2E_DIR/red.png"
cat >"$E2E_DIR/app.sh" <<SCRIPT
#!/bin/sh
pwd >"$E2E_DIR/marker"
SCRIPT
chmod +x "$E2E_DIR/app.sh"
{
  printf '[Gp1]\r\nGpName=apps\r\nIconName=%s\r\nIconNo=0\r\n' "$E2E_DIR/red.png"
  printf 'AppName1=marker\r\nExeName1=%s\r\nWorkDir1=%s\r\n' "$E2E_DIR/app.sh" "$work"
} >"$E2E_PROG/Gp.INI"

"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
bar_pid=$!
E2E_PIDS+=($bar_pid)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
sleep 0.5

xdotool mousemove $((196 + 9)) 9 click 1
sleep 0.7
e2e_shot column
# The column hangs from the bar's lower edge at the cell's left: its frame
# runs from (196, 20) to (215, 129).
e2e_expect_pixel column 196 20 000000
e2e_expect_pixel column 215 129 000000
e2e_expect_pixel column 197 21 ffffff   # the close area, raised

xdotool mousemove $((196 + 9)) $((20 + 27)) click 1   # row 1
e2e_wait_file "$E2E_DIR/marker" || fail "the app did not start"
[ "$(cat "$E2E_DIR/marker")" = "$work" ] || fail "the app ran in $(cat "$E2E_DIR/marker")"
sleep 0.5
e2e_shot closed
e2e_expect_pixel closed 196 129 ffffff   # the column closed after the start

# Right click on row 1 opens the app settings dialog.
xdotool mousemove $((196 + 9)) 9 click 1
sleep 0.7
xdotool mousemove $((196 + 9)) $((20 + 27)) click 3
dialog=$(e2e_wait_window 'アプリ設定') || fail "the app settings dialog did not appear"
sleep 0.5
e2e_shot settei
e2e_click_in "$dialog" 150 14        # the title box
xdotool key ctrl+a
xdotool type --delay 30 'Edited title'
e2e_click_in "$dialog" 350 14        # 設定
sleep 0.7
grep -q $'^AppName1=Edited title\r$' "$E2E_PROG/Gp.INI" || fail "the title was not stored"
grep -q "^ExeName1=$E2E_DIR/app.sh"$'\r$' "$E2E_PROG/Gp.INI" || fail "the executable was lost"
# The end of the session while a column is open still ends the bar, saved.
xdotool mousemove $((196 + 9)) 9 click 1
sleep 0.7
e2e_shot open_again
e2e_expect_pixel open_again 196 129 000000   # the column is open
kill -TERM "$bar_pid"
for _ in $(seq 50); do kill -0 "$bar_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bar_pid" 2>/dev/null && fail "SIGTERM did not end the bar while its column was open"
grep -q $'^UpDown=' "$E2E_PROG/Gp.INI" || fail "SIGTERM did not save the settings"
echo "mini launcher end-to-end checks passed"
