#!/usr/bin/env bash
# `qxbar --find` hands the command to the running bar, whose find window
# opens under it; the user types romaji with the keyboard, Enter starts the
# app that matches in its working folder and the window closes; the start is
# counted in the state folder. `qxbar --page-list` opens the page list.
# Without a bar both say so and exit 1. QX_E2E_SHOTS names a folder that
# keeps the screenshots.
source "$(dirname "$0")/xsession.sh" "$1"
trap 'e2e_stop_all; e2e_cleanup' EXIT
e2e_start_x
e2e_program_folder
e2e_private_session
e2e_start_session_bus
export XDG_STATE_HOME="$E2E_DIR/state"

# Waits until the window named NAME is no longer on the screen.
wait_closed() {
  local state
  for _ in $(seq 40); do
    state=$(e2e_window_state "$1" || true)
    [ "${state%% *}" != IsViewable ] && return 0
    sleep 0.05
  done
  fail "$1 stayed open: $state"
}

keep_shot() {
  e2e_shot "$1"
  if [ -n "${QX_E2E_SHOTS:-}" ]; then mkdir -p "$QX_E2E_SHOTS" && cp "$E2E_DIR/$1.png" "$QX_E2E_SHOTS/"; fi
}

for option in --find --page-list; do
  e2e_run_qxbar "$option"
  [ "$status" = 1 ] || fail "$option without a bar ended with $status ($err)"
  [ "$err" = "qxbar: no bar runs on the profile folder $E2E_PROG" ] ||
    fail "$option without a bar said '$err'"
done

# The app records how it was started: its name and its working folder.
work="$E2E_DIR/memo work"
mkdir -p "$work"
for app in memo calc; do
  printf '#!/bin/sh\necho %s "$(pwd)" >>"%s/started"\n' "$app" "$E2E_DIR" >"$E2E_DIR/$app.sh"
  chmod +x "$E2E_DIR/$app.sh"
done
convert -size 16x16 xc:'#ff0000' "$E2E_DIR/red.png"
convert -size 16x16 xc:'#0000ff' "$E2E_DIR/blue.png"
{
  printf '[Settei]\r\nUpDown=B\r\nHyoji=F\r\n'
  printf '[Gp1]\r\nGpName=ツール\r\nIconName=%s\r\n' "$E2E_DIR/blue.png"
  printf 'AppName1=電卓\r\nExeName1=%s\r\n' "$E2E_DIR/calc.sh"
  printf '[Gp40]\r\nGpName=文書\r\n'
  printf 'AppName7=メモ帳\r\nExeName7=%s\r\nWorkDir7=%s\r\n' "$E2E_DIR/memo.sh" "$work"
  printf 'AppName8=ﾒﾓﾘの掃除\r\nExeName8=%s\r\n' "$E2E_DIR/red.png"
} | iconv -f UTF-8 -t CP932 >"$E2E_PROG/Gp.INI"

e2e_start_bar qxbar.log
sleep 0.5
e2e_run_qxbar --find
[ "$status" = 0 ] && [ -z "$out$err" ] || fail "--find ended with $status ($out$err)"
find_window=$(e2e_wait_window 'QxBar 検索') || fail "the find window did not open"
sleep 0.5
xdotool type --delay 40 memo
sleep 0.5
keep_shot find_memo
# Under the middle of the bar: 360 wide from x = 196 + (632 - 360) / 2.
e2e_expect_pixel find_memo 332 20 000000
e2e_expect_pixel find_memo 338 50 808080   # the first match, chosen: sunken
e2e_expect_pixel find_memo 338 70 ffffff   # the second, raised
e2e_expect_pixel find_memo 338 90 c0c0c0   # no third
e2e_expect_pixel find_memo 347 78 ff0000   # the second one's icon

xdotool key Return
e2e_wait_file "$E2E_DIR/started" || fail "Enter started nothing"
[ "$(cat "$E2E_DIR/started")" = "memo $work" ] || fail "Enter started: $(cat "$E2E_DIR/started")"
wait_closed 'QxBar 検索'
grep -q "	$E2E_DIR/memo.sh\$" "$XDG_STATE_HOME/qxbar/starts" ||
  fail "the start was not counted: $(cat "$XDG_STATE_HOME/qxbar/starts" 2>&1)"

# Opened again, the app started last comes first before anything is typed;
# a group's name opens its mini launcher, here on page 1 under cell 1.
e2e_run_qxbar --find
[ "$status" = 0 ] || fail "the second --find ended with $status ($err)"
e2e_wait_window 'QxBar 検索' >/dev/null || fail "the find window did not open again"
sleep 0.5
keep_shot find_recent
e2e_expect_pixel find_recent 338 50 808080
e2e_expect_pixel find_recent 338 70 c0c0c0
xdotool type --delay 40 tsu-ru
sleep 0.4
keep_shot find_group
xdotool key Return
sleep 0.7
keep_shot group_opened
e2e_expect_pixel group_opened 196 20 000000  # the column's frame under cell 1
xdotool key Escape
sleep 0.3

e2e_run_qxbar --page-list
[ "$status" = 0 ] || fail "--page-list ended with $status ($err)"
e2e_wait_window 'ページ一覧' >/dev/null || fail "the page list did not open"
sleep 0.3
keep_shot page_list
xdotool key Escape
wait_closed 'ページ一覧'
[ "$(wc -l <"$E2E_DIR/started")" = 1 ] || fail "more was started: $(cat "$E2E_DIR/started")"
[ -z "$(cat "$E2E_DIR/qxbar.log")" ] || fail "the bar said: $(cat "$E2E_DIR/qxbar.log")"
echo "find end-to-end checks passed"
