#!/usr/bin/env bash
# [Settei] FindKey: the bar takes the keys on the X root window, and
# pressing them anywhere opens its find window. A second bar of another
# profile folder asking for the same keys is refused with a message.
source "$(dirname "$0")/xsession.sh" "$1"
trap 'e2e_stop_all; e2e_cleanup' EXIT
e2e_start_x
e2e_program_folder
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent XDG_STATE_HOME="$E2E_DIR/state"
export XDG_RUNTIME_DIR="$E2E_DIR/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[Settei]\r\nUpDown=B\r\nHyoji=F\r\nFindKey=Ctrl+Alt+F\r\n[Gp1]\r\nGpName=tools\r\n' \
  >"$E2E_PROG/Gp.INI"
e2e_start_bar qxbar.log
sleep 0.5
xdotool key ctrl+alt+f
e2e_wait_window 'QxBar 検索' >/dev/null || fail "Ctrl+Alt+F did not open the find window"
xdotool key Escape
sleep 0.3

second="$E2E_DIR/second"
cp -r "$E2E_PROG" "$second"
"$second/qxbar" >"$E2E_DIR/second.log" 2>&1 &
second_pid=$!
E2E_PIDS+=($second_pid)
e2e_wait_window 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ' >/dev/null || fail "the second bar gave no message for keys held"
sleep 0.3
e2e_shot refused
if [ -n "${QX_E2E_SHOTS:-}" ]; then mkdir -p "$QX_E2E_SHOTS" && cp "$E2E_DIR/refused.png" "$QX_E2E_SHOTS/"; fi
xdotool key Return
sleep 0.3
kill -0 "$second_pid" || fail "the second bar did not go on: $(cat "$E2E_DIR/second.log")"
[ -z "$(cat "$E2E_DIR/qxbar.log")" ] || fail "the bar said: $(cat "$E2E_DIR/qxbar.log")"
echo "find key end-to-end checks passed"
