#!/usr/bin/env bash
# A right click on the exit area opens the shutdown panel under the bar's
# right end; Escape closes it and the bar keeps running.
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
echo "shutdown end-to-end checks passed"
