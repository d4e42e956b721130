#!/usr/bin/env bash
# A right click on Explorer opens the filer on the bar's current folder; a
# file dragged from its file list onto row 1 of an open mini launcher is
# registered there, in Gp.INI and with its icon in the row; the open folder
# dragged from its folder list onto row 2 is registered as that folder.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder

files="$E2E_DIR/files"
mkdir -p "$files"
convert -size 16x16 xc:'#ff0000' "$files/red.png"
printf '[Gp1]\r\nGpName=apps\r\n' >"$E2E_PROG/Gp.INI"

(cd "$files" && exec "$E2E_PROG/qxbar") >"$E2E_DIR/qxbar.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
sleep 0.5

xdotool mousemove $((196 + 585)) 9 click 3
filer=$(e2e_wait_window '登録・起動用ファイラー') || fail "the filer did not appear"
sleep 0.7
read -r fx fy < <(e2e_client_origin "$filer")
e2e_shot filer
# The pattern box: every file, then the one PNG.
e2e_click_in "$filer" 350 12
xdotool key ctrl+a
xdotool type --delay 30 '*.png'
sleep 0.5

xdotool mousemove $((196 + 9)) 9 click 1   # the column of group 1
sleep 0.7
e2e_shot column
e2e_expect_pixel column 196 129 000000

# Presses at (x, y) of the filer's client area, moves in steps onto screen
# row y ry of the column and releases there.
drag_to_row() {
  local x=$((fx + $1)) y=$((fy + $2)) ry=$3
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  for step in $(seq 1 12); do
    xdotool mousemove $((x - (x - 205) * step / 12)) $((y - (y - ry) * step / 12))
    sleep 0.05
  done
  sleep 0.3
  xdotool mousemove 205 $((ry + 1))
  sleep 0.3
  xdotool mouseup 1
  sleep 0.7
}

drag_to_row 300 34 47   # the first file onto row 1

grep -q $'^AppName1=red\r$' "$E2E_PROG/Gp.INI" || fail "no title stored: $(cat "$E2E_PROG/Gp.INI")"
grep -q "^ExeName1=$files/red.png"$'\r$' "$E2E_PROG/Gp.INI" || fail "no executable stored"
grep -q "^WorkDir1=$files"$'\r$' "$E2E_PROG/Gp.INI" || fail "no working folder stored"
e2e_shot dropped
e2e_expect_pixel dropped 205 47 ff0000   # the file's own picture in row 1's icon box

# The open folder, the fourth entry of the folder list (/, tmp, the test's
# folder, files), onto row 2.
drag_to_row 100 76 65
grep -q "^AppName2=$files"$'\r$' "$E2E_PROG/Gp.INI" || fail "no folder stored: $(cat "$E2E_PROG/Gp.INI")"
grep -q "^ExeName2=$files"$'\r$' "$E2E_PROG/Gp.INI" || fail "no folder executable stored"
echo "filer drop end-to-end checks passed"
