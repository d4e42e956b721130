#!/usr/bin/env bash
# The real QxBar under Xvfb and openbox: it sits centred on the top edge, a
# second start shows no second bar, and the end area writes its settings.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder

e2e_start_bar qxbar.log
bar_pid=$E2E_BAR_PID
sleep 0.5

e2e_shot start
for corner in "196 0" "827 0" "196 19" "827 19" "500 0" "500 19"; do
  e2e_expect_pixel start $corner 000000
done
for outside in "195 0" "828 0" "500 20" "195 19"; do
  e2e_expect_pixel start $outside ffffff
done
e2e_expect_pixel start 197 1 ffffff   # cell 1 raised
e2e_expect_pixel start 213 18 808080

# A second start ends at once and shows nothing.
timeout 10 "$E2E_PROG/qxbar" >"$E2E_DIR/second.log" 2>&1 || fail "the second bar did not end by itself"
sleep 0.3
count=$(xdotool search --onlyvisible --name '^QxBar$' | wc -l)
[ "$count" -eq 1 ] || fail "$count bars on the screen"

# Left click on the end area (613..630, 1..9 of the bar).
xdotool mousemove 816 5 click 1
for _ in $(seq 50); do kill -0 "$bar_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bar_pid" 2>/dev/null && fail "the bar did not end"
grep -q $'^UpDown=B\r$' "$E2E_PROG/Gp.INI" || fail "no UpDown in Gp.INI"
grep -q $'^Hyoji=F\r$' "$E2E_PROG/Gp.INI" || fail "no Hyoji in Gp.INI"

# SIGTERM saves too.
printf '[Settei]\r\nUpDown=T\r\nHyoji=N\r\n' >"$E2E_PROG/Gp.INI"
e2e_start_bar qxbar2.log "the bar did not appear again"
bar_pid=$E2E_BAR_PID
bar_window=$E2E_BAR_WINDOW
sleep 0.3
xprop -id "$bar_window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "UpDown=T did not keep the bar on top"
xdotool mousemove 816 14 click 1   # stay-on-top off
sleep 0.5
bar_window=$(e2e_wait_window QxBar) || fail "the bar went away"
xprop -id "$bar_window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && fail "the bar stayed on top"

kill -TERM "$bar_pid"
for _ in $(seq 50); do kill -0 "$bar_pid" 2>/dev/null || break; sleep 0.1; done
grep -q $'^UpDown=B\r$' "$E2E_PROG/Gp.INI" || fail "SIGTERM did not save UpDown"
grep -q $'^Hyoji=N\r$' "$E2E_PROG/Gp.INI" || fail "SIGTERM did not save Hyoji"

# The end of the X session: the display goes away under the bar.
e2e_start_bar qxbar3.log "the bar did not appear a third time"
bar_pid=$E2E_BAR_PID
sleep 0.3
xdotool mousemove 816 14 click 1   # stay-on-top back on
sleep 0.3
kill -TERM "$E2E_XVFB_PID"
for _ in $(seq 50); do kill -0 "$bar_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bar_pid" 2>/dev/null && fail "the bar outlived its display"
grep -q $'^UpDown=T\r$' "$E2E_PROG/Gp.INI" || fail "the end of the session did not save UpDown"
echo "bar end-to-end checks passed"
