#!/usr/bin/env bash
# The page number opens the page list under the bar's right end; a right
# click names page 3 with Japanese text typed into the editor and Enter
# stores it in Pg.INI (CP932, CR LF); the panels draw; "？" opens the help
# page in the default browser without waiting for it, and a help page gone
# missing gives one message box; a left click on row 3 of screen 4 jumps the
# bar to page 33.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder
xmodmap -e "keycode 200 = U30C6" -e "keycode 201 = U30B9" -e "keycode 202 = U30C8"

# A browser of our own that notes the page and stays open.
export XDG_DATA_HOME="$E2E_DIR/data" XDG_CONFIG_HOME="$E2E_DIR/config"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
printf '#!/bin/sh\necho "$1" >"%s/browser.args"\nexec sleep 30\n' "$E2E_DIR" >"$E2E_DIR/browser"
chmod +x "$E2E_DIR/browser"
cat >"$XDG_DATA_HOME/applications/qx-e2e-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=E2E Browser
Exec=$E2E_DIR/browser %u
MimeType=text/html;x-scheme-handler/http;
ENTRY
printf '[Default Applications]\ntext/html=qx-e2e-browser.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
sleep 0.5
e2e_shot page1

lx=$((196 + 632 - 239)) ly=20   # the list's top left on the screen
xdotool mousemove $((196 + 549)) 9 click 1
list=$(e2e_wait_window 'ページ一覧') || fail "the page list did not appear"
e2e_wait_state 'ページ一覧' "IsViewable $lx $ly 239 267" || fail "the list is at $E2E_LAST_STATE"
sleep 0.3
e2e_shot list
e2e_expect_pixel list $lx $ly 000000
e2e_expect_pixel list $((lx + 238)) $((ly + 266)) 000000
e2e_expect_pixel list $((lx + 1)) $((ly + 1)) ffffff
e2e_expect_pixel list $((lx + 15)) $((ly + 8)) 000080   # the upward triangle

# Name page 3: right click on its number, click into the editor, type, Enter.
e2e_click_in "$list" 15 71 3
sleep 0.3
e2e_shot editing
e2e_expect_pixel editing $((lx + 7)) $((ly + 63)) ff0000   # the red outline
e2e_click_in "$list" 120 225
sleep 0.2
xdotool type --delay 80 'テスト'
xdotool key Return
sleep 0.5
e2e_shot named
printf '[Pg3]\r\nName=\x83\x65\x83\x58\x83\x67\r\n' >"$E2E_DIR/expected.ini"
cmp -s "$E2E_DIR/expected.ini" "$E2E_PROG/Pg.INI" || fail "Pg.INI holds $(od -c "$E2E_PROG/Pg.INI" | head -3)"
e2e_expect_pixel named $((lx + 7)) $((ly + 63)) ffffff     # raised again
xdotool search --onlyvisible --name 'ページ一覧' >/dev/null || fail "Enter closed the list"

# The three panels; the strip makes the list 338 pixels high.
for panel in 71:operations 134:settings 200:version; do
  e2e_click_in "$list" "${panel%%:*}" 251
  sleep 0.4
  e2e_shot "panel-${panel#*:}"
done
e2e_wait_state 'ページ一覧' "IsViewable $lx $ly 239 338" || fail "with a panel the list is $E2E_LAST_STATE"

# The help opens in the browser, which keeps running; the list goes on.
e2e_click_in "$list" 20 251
e2e_wait_file "$E2E_DIR/browser.args" || fail "the browser was not started"
grep -q "QxBar.html" "$E2E_DIR/browser.args" || fail "the browser got $(cat "$E2E_DIR/browser.args")"
e2e_click_in "$list" 71 251
sleep 0.4
e2e_shot after-help
[ "$(e2e_diff_count panel-operations after-help)" = 0 ] || fail "the list did not go on after the help"

# Without its help page: one message box, and the list still there.
rm "$E2E_PROG/QxBar.html"
e2e_click_in "$list" 20 251
box=$(e2e_wait_window 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ') || fail "no message box for the missing help page"
sleep 0.3
e2e_shot no-help
xdotool windowactivate --sync "$box" key Return
sleep 0.5
xdotool search --onlyvisible --name 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ' >/dev/null 2>&1 && fail "a second message box"
xdotool search --onlyvisible --name 'ページ一覧' >/dev/null || fail "the list closed with the message"

# Jump: three screens down, then row 3 (page 33).
for _ in 1 2 3; do e2e_click_in "$list" 15 18; sleep 0.2; done
e2e_shot screen4
e2e_click_in "$list" 15 71
sleep 0.7
xdotool search --onlyvisible --name 'ページ一覧' >/dev/null 2>&1 && fail "the list stayed open after the jump"
e2e_shot jumped
# The number well shows what a page load of 33 draws: down to 32 and back up.
xdotool mousemove $((196 + 603)) 5 click 1
sleep 0.4
xdotool mousemove $((196 + 603)) 14 click 1
sleep 0.4
e2e_shot stepped
e2e_crop jumped jumped-well "14x16+$((196 + 543))+2"
e2e_crop stepped stepped-well "14x16+$((196 + 543))+2"
e2e_crop page1 page1-well "14x16+$((196 + 543))+2"
[ "$(e2e_diff_count jumped-well stepped-well)" = 0 ] || fail "the bar does not show page 33 after the jump"
[ "$(e2e_diff_count jumped-well page1-well)" != 0 ] || fail "the bar still shows page 1"
echo "page list end-to-end checks passed"
