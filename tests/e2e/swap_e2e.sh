#!/usr/bin/env bash
# A right click on the page number opens the swap dialog under the bar's
# right end; groups 1 and 2 are typed and swapped with Enter: the two cells
# exchange their icons on the screen and Gp.INI holds each group under the
# other's number.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder
lib="$E2E_PROG/windows/system/Shell32.dll"
printf '[Gp1]\r\nGpName=one\r\nIconName=%s\r\nIconNo=0\r\nAppName1=a=b\r\n[Gp2]\r\nGpName=two\r\nIconName=%s\r\nIconNo=3\r\n' \
  "$lib" "$lib" >"$E2E_PROG/Gp.INI"

"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
sleep 0.5
e2e_shot before
cell() { convert "$E2E_DIR/$1.png" -crop "16x16+$((196 + 18 * $2 - 16))+2" +repage "$E2E_DIR/$1-cell$2.png"; }
same() { [ "$(compare -metric AE "$E2E_DIR/$1.png" "$E2E_DIR/$2.png" null: 2>&1)" = "0" ]; }
# The page's cells have a colour of their own; a swapped cell is redrawn on
# face grey, so the icons are compared on face grey.
page=$(e2e_pixel before $((196 + 18 * 3 - 10)) 9)
cell before 1
cell before 2
for c in 1 2; do
  convert "$E2E_DIR/before-cell$c.png" -fill '#c0c0c0' -opaque "#$page" "$E2E_DIR/before-cell$c.png"
done
same before-cell1 before-cell2 && fail "the two cells show the same icon before the swap"

xdotool mousemove $((196 + 18 * 31 - 8)) 9 click 3
dialog=$(e2e_wait_window 'グループ交換') || fail "the swap dialog did not appear"
sleep 0.5
e2e_shot dialog
# Right edge on the bar's right edge, top edge on its bottom edge; raised frame.
e2e_expect_pixel dialog 633 20 000000
e2e_expect_pixel dialog 827 117 000000
e2e_expect_pixel dialog 634 21 ffffff
e2e_expect_pixel dialog 826 60 808080
e2e_expect_pixel dialog 826 118 ffffff
xdotool type --delay 80 '1'
xdotool key Return
xdotool type --delay 80 '2'
xdotool key Return
sleep 0.7
xdotool search --onlyvisible --name 'グループ交換' >/dev/null 2>&1 && fail "the dialog stayed open"

e2e_shot after
cell after 1
cell after 2
e2e_expect_pixel after $((196 + 18 * 3 - 10)) 9 "$page"   # cell 3 is not drawn again
same after-cell1 before-cell2 || fail "cell 1 does not show group 2's icon"
same after-cell2 before-cell1 || fail "cell 2 does not show group 1's icon"
expected=$(printf '[Gp1]\r\nGpName=two\r\nIconName=%s\r\nIconNo=3\r\n[Gp2]\r\nGpName=one\r\nIconName=%s\r\nIconNo=0\r\nAppName1=a=b\r\n' "$lib" "$lib")
[ "$(cat "$E2E_PROG/Gp.INI")" = "$expected" ] || fail "Gp.INI is not swapped: $(cat -A "$E2E_PROG/Gp.INI")"
ls "$E2E_PROG" | grep -qi '^tmp' && fail "scratch files were left in the program folder"
echo "swap end-to-end checks passed"
