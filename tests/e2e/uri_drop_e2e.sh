#!/usr/bin/env bash
# Another program drags a file's URI onto row 2 of an open mini launcher: it
# is registered as if it came from the filer; a web address is refused.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder

convert -size 16x16 xc:'#0000ff' "$E2E_DIR/my.blue.png"
printf '[Gp1]\r\nGpName=apps\r\n' >"$E2E_PROG/Gp.INI"

"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
sleep 0.5   # the bar reads its page after it is shown
xdotool mousemove $((196 + 9)) 9 click 1
sleep 0.7
e2e_shot column
e2e_expect_pixel column 196 129 000000   # the column hangs under cell 1

# Starts the drag source of the arguments; its client origin in sx, sy.
start_source() {
  "$E2E_BIN/qx_drag_source" "$@" >>"$E2E_DIR/source.log" 2>&1 &
  source_pid=$!
  E2E_PIDS+=($source_pid)
  source=$(e2e_wait_window 'qx drag source') || fail "the drag source did not appear"
  sleep 0.5
  read -r sx sy < <(e2e_client_origin "$source")
}

drag_to_row() {
  xdotool mousemove $((sx + 100)) $((sy + 50))
  sleep 0.2
  xdotool mousedown 1
  for step in $(seq 1 12); do
    xdotool mousemove $((sx + 100 - (sx + 100 - 205) * step / 12)) $((sy + 50 - (sy + 50 - $1) * step / 12))
    sleep 0.05
  done
  sleep 0.3
  xdotool mousemove 205 $(($1 + 1))
  sleep 0.3
  xdotool mouseup 1
  sleep 0.7
}

start_source "$E2E_DIR/my.blue.png"
drag_to_row $((20 + 45))   # row 2
grep -q $'^AppName2=my\r$' "$E2E_PROG/Gp.INI" || fail "no title stored: $(cat "$E2E_PROG/Gp.INI")"
grep -q "^ExeName2=$E2E_DIR/my.blue.png"$'\r$' "$E2E_PROG/Gp.INI" || fail "no executable stored"
grep -q "^WorkDir2=$E2E_DIR"$'\r$' "$E2E_PROG/Gp.INI" || fail "no working folder stored"
e2e_shot dropped
e2e_expect_pixel dropped 205 65 0000ff

e2e_stop "$source_pid"
start_source "https://example.org/tool.exe"
drag_to_row $((20 + 63))   # row 3
refusal=$(e2e_wait_window 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ') || fail "a web address was not refused"
e2e_shot refused
grep -q 'Name3=' "$E2E_PROG/Gp.INI" && fail "a web address was stored"
xdotool windowactivate --sync "$refusal" key Return
sleep 0.5
echo "URI drop end-to-end checks passed"
