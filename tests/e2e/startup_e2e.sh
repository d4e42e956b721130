#!/usr/bin/env bash
# What the bar's start leaves for later: a bar of empty groups never loads
# GIO, yet comes up with its window states from its first showing; the
# first icon of a page loads GIO and is drawn.
source "$(dirname "$0")/xsession.sh" "$1"
trap 'e2e_stop_all; e2e_cleanup' EXIT
e2e_start_x
e2e_program_folder

loads_gio() { grep -q 'libgio-2\.0' "/proc/$1/maps"; }

# Empty groups and stay-on-top: the states go with the window into its first
# mapping, without a question to the server.
printf '[Settei]\r\nUpDown=T\r\nHyoji=F\r\n' >"$E2E_PROG/Gp.INI"
e2e_start_bar qxbar.log
bar_pid=$E2E_BAR_PID
bar_window=$E2E_BAR_WINDOW
sleep 0.5
states=$(xprop -id "$bar_window" _NET_WM_STATE)
for state in _NET_WM_STATE_ABOVE _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
  grep -q "$state" <<<"$states" || fail "the bar lacks $state: $states"
done
e2e_wait_state QxBar "IsViewable 196 0 632 20" || fail "the bar is at $E2E_LAST_STATE"
# Its size is fixed in the hints: a tiling compositor floats it at 632 × 20
# instead of stretching it.
hints=$(xprop -id "$bar_window" WM_NORMAL_HINTS)
grep -q "program specified minimum size: 632 by 20" <<<"$hints" &&
  grep -q "program specified maximum size: 632 by 20" <<<"$hints" ||
  fail "the bar's size is not fixed in its hints: $hints"
loads_gio "$bar_pid" && fail "a bar of empty groups loaded GIO"
e2e_stop "$bar_pid"

# A group with an icon: GIO comes with the first icon, which is drawn.
convert -size 16x16 xc:'#ff0000' "$E2E_DIR/red.png"
printf '[Gp1]\r\nGpName=red\r\nIconName=%s\r\nIconNo=0\r\n' "$E2E_DIR/red.png" >"$E2E_PROG/Gp.INI"
e2e_start_bar qxbar2.log "the bar with an icon did not appear"
bar_pid=$E2E_BAR_PID
sleep 0.5
e2e_shot icon
e2e_expect_pixel icon 205 9 ff0000 # the middle of cell 1's icon
loads_gio "$bar_pid" || fail "the bar drew an icon without GIO"
kill -0 "$bar_pid" 2>/dev/null || fail "the bar ended: $(cat "$E2E_DIR/qxbar2.log")"
echo "start-up end-to-end checks passed"
