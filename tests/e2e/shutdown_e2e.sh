#!/usr/bin/env bash
# A right click on the exit area opens the shutdown panel under the bar's
# right end; Escape closes it and the bar keeps running. Then "Win終了"
# with no system bus to reach: the bar saves its settings, says why on
# standard error and ends.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder

"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
bar=$!
E2E_PIDS+=($bar)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
sleep 0.5

xdotool mousemove $((196 + 620)) 5 click 3
e2e_wait_window 'Windows終了' >/dev/null || fail "the shutdown panel did not appear"
sleep 0.5
e2e_shot panel
# 52 x 58 from (776, 20): outlines at its edges and the two shared rows.
for y in 20 39 58 77; do e2e_expect_pixel panel 800 $y 000000; done
e2e_expect_pixel panel 777 21 ffffff
e2e_expect_pixel panel 800 78 ffffff

xdotool key Escape
sleep 0.7
xdotool search --onlyvisible --name 'Windows終了' >/dev/null 2>&1 && fail "Escape did not close the panel"
e2e_shot closed
e2e_expect_pixel closed 800 40 ffffff
kill -0 "$bar" 2>/dev/null || fail "the bar ended"
[ -e "$E2E_PROG/Gp.INI" ] && fail "closing the panel wrote the profile"

# A bus address that names nothing: no request can reach a real session.
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_DIR/no-such-bus"
e2e_stop "$bar"
rm -f "$E2E_PROG/Gp.INI"
"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar2.log" 2>&1 &
bar=$!
E2E_PIDS+=($bar)
e2e_wait_window QxBar >/dev/null || fail "the bar did not come back"
sleep 0.5
xdotool mousemove $((196 + 620)) 14 click 1   # stay-on-top on: saved as "T"
sleep 0.3
xdotool mousemove $((196 + 620)) 5 click 3
e2e_wait_window 'Windows終了' >/dev/null || fail "the shutdown panel did not open again"
sleep 0.5
xdotool mousemove 800 29 click 1   # Win終了
for _ in $(seq 100); do kill -0 "$bar" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bar" 2>/dev/null && fail "the bar did not end after Win終了"
grep -q "could not power off" "$E2E_DIR/qxbar2.log" || fail "no reason on standard error: $(cat "$E2E_DIR/qxbar2.log")"
grep -q $'^UpDown=T\r$' "$E2E_PROG/Gp.INI" || fail "the settings were not saved: $(cat -A "$E2E_PROG/Gp.INI")"
echo "shutdown end-to-end checks passed"
