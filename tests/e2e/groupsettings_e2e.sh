#!/usr/bin/env bash
# An empty cell opens the group settings; a Japanese name is typed, the
# default icon library is chosen and stepped with ">", 設定 stores it: the
# cell shows the icon, Gp.INI holds the name in CP932, and the group then
# opens its mini launcher.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder
# The keyboard gets keys for the name's characters before the bar starts, so
# that typing them needs no change of the keyboard map under the bar's feet.
xmodmap -e "keycode 200 = U30C6" -e "keycode 201 = U30B9" -e "keycode 202 = U30C8"

"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
sleep 0.5
e2e_shot before

cell_x=$((196 + 18 * 3 - 16))   # slot 3's icon place: x .. x+15, y 2 .. 17
xdotool mousemove $((cell_x + 7)) 9 click 1
dialog=$(e2e_wait_window 'グループ設定 \(3\)') || fail "the group settings dialog did not appear"
sleep 0.5
xdotool type --delay 80 'テスト'
sleep 0.3
e2e_click_in "$dialog" 65 36     # the small square: the default icon library
sleep 0.5
e2e_click_in "$dialog" 132 40    # ">"
sleep 0.5
e2e_shot dialog
e2e_click_in "$dialog" 198 40    # 設定
sleep 0.7
xdotool search --onlyvisible --name 'グループ設定' >/dev/null 2>&1 && fail "the dialog stayed open"

e2e_shot stored
grep -q "$(printf 'GpName=\x83\x65\x83\x58\x83\x67\r')" "$E2E_PROG/Gp.INI" || fail "Gp.INI lacks the name in CP932"
grep -q $'^IconNo=1\r$' "$E2E_PROG/Gp.INI" || fail "Gp.INI lacks IconNo=1"
grep -q "^IconName=$E2E_PROG/windows/system/Shell32.dll"$'\r$' "$E2E_PROG/Gp.INI" || fail "Gp.INI lacks the icon file"
changed=0
for y in 5 9 13; do
  for dx in 3 7 11; do
    [ "$(e2e_pixel stored $((cell_x + dx)) $y)" != "$(e2e_pixel before $((cell_x + dx)) $y)" ] && changed=$((changed + 1))
  done
done
[ "$changed" -ge 3 ] || fail "the cell shows no icon"

xdotool mousemove $((cell_x + 7)) 9 click 1
sleep 0.7
e2e_shot column
e2e_expect_pixel column $((196 + 36)) 20 000000
e2e_expect_pixel column $((196 + 36 + 19)) 129 000000
echo "group settings end-to-end checks passed"
