#!/usr/bin/env bash
# The real QxBar under xfwm4 with Xfce's panel at the top, a window manager
# that keeps windows off the panel's reserved edge: the bar sits right under
# the panel, the mini launcher hangs from the bar's real lower edge, a tip
# stays while the pointer is on the bar, the page list and the swap dialog
# hang under the bar's real right end, the corner within one pixel calls the
# hidden bar back, and the bar follows the work area when the panel goes.
source "$(dirname "$0")/xsession.sh" "$1"
command -v xfwm4 >/dev/null && command -v xfce4-panel >/dev/null || fail "xfwm4 or xfce4-panel is missing (scripts/setup)"

e2e_start_xvfb
# A desktop of its own: session bus, settings store and configuration.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent
export XDG_CONFIG_HOME="$E2E_DIR/config" XDG_CACHE_HOME="$E2E_DIR/cache" NO_AT_BRIDGE=1 GTK_A11Y=none
unset SESSION_MANAGER
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
e2e_start_session_bus
xfconfd=$(ls /usr/lib/*/xfce4/xfconf/xfconfd 2>/dev/null | head -n 1)
[ -n "$xfconfd" ] || fail "no xfconfd"
"$xfconfd" >"$E2E_DIR/xfconfd.log" 2>&1 &
E2E_PIDS+=($!)
xfwm4 --compositor=off >"$E2E_DIR/xfwm4.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_wm || fail "xfwm4 did not start"

# The top of the work area, from the window manager's word.
work_area_top() { xprop -root _NET_WORKAREA 2>/dev/null | awk -F'[=,] *' '/CARDINAL/ {print $3}'; }

xfce4-panel >"$E2E_DIR/panel.log" 2>&1 &
panel_pid=$!
E2E_PIDS+=($panel_pid)
top=""
for _ in $(seq 200); do
  top=$(work_area_top)
  [ -n "$top" ] && [ "$top" -gt 0 ] && break
  sleep 0.05
done
[ -n "$top" ] && [ "$top" -gt 0 ] || fail "the panel reserved no top edge (work area top ${top:-none})"
echo "the panel keeps $top pixels at the top"

e2e_program_folder
{
  printf '[Gp5]\r\nGpName=memo\r\nAppName1=one\r\nExeName1=/bin/true\r\n'
  printf '[Settei]\r\nUpDown=T\r\nHyoji=N\r\n'
} >"$E2E_PROG/Gp.INI"
e2e_start_bar qxbar.log
e2e_wait_state QxBar "IsViewable 196 $top 632 20" || fail "the bar is at $E2E_LAST_STATE, not under the panel"
bottom=$((top + 20))
right=$((196 + 632))

# The one window of the bar's program of a given size: its client's "X Y".
window_of_size() {
  local id
  for id in $(xdotool search --onlyvisible --class qxbar 2>/dev/null); do
    xwininfo -id "$id" | awk -v w="$1" -v h="$2" '
      /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
      /Width:/ {ww = $2} /Height:/ {hh = $2} END {if (ww == w && hh == h) print x, y}'
  done | head -n 1
}
# Waits until the state of the window named NAME begins with PREFIX.
wait_state_begins() {
  for _ in $(seq 60); do
    E2E_LAST_STATE=$(e2e_window_state "$1")
    [ "${E2E_LAST_STATE#"$2"}" != "$E2E_LAST_STATE" ] && return 0
    sleep 0.05
  done
  return 1
}
wait_window_of_size() {
  local at=""
  for _ in $(seq 60); do
    at=$(window_of_size "$1" "$2")
    [ -n "$at" ] && { echo "$at"; return 0; }
    sleep 0.05
  done
  return 1
}

# Cell 5 (x = 73 ... 90 of the bar): the column's top on the bar's real bottom.
xdotool mousemove $((196 + 80)) $((top + 9)) click 1
column=$(wait_window_of_size 20 110) || fail "the mini launcher did not open"
[ "$column" = "$((196 + 72)) $bottom" ] || fail "the mini launcher is at $column"
sleep 0.3
e2e_shot column
e2e_expect_pixel column $((196 + 72)) "$bottom" 000000      # the column's frame
e2e_expect_pixel column $((196 + 73)) $((bottom + 1)) ffffff # its close area, raised
e2e_expect_pixel column $((196 + 73)) $((top + 1)) ffffff    # the bar's cell, uncovered
xdotool mousemove $((196 + 76)) $((bottom + 4)) click 1      # the close area
for _ in $(seq 40); do [ -z "$(window_of_size 20 110)" ] && break; sleep 0.05; done
[ -z "$(window_of_size 20 110)" ] || fail "the mini launcher did not close from its head"

# The tip hangs 10 pixels under the bar and outlasts two ticks of the timer.
# A step of the device after the warp: the timer sees the pointer where it is
# at its next look, not one look late.
xdotool mousemove $((196 + 300)) $((top + 9))
xdotool mousemove $((196 + 79)) $((top + 9)) mousemove_relative 1 0
wait_state_begins "QxBar tip" "IsViewable $((196 + 81)) $((bottom + 10)) " ||
  fail "the tip is at $E2E_LAST_STATE"
sleep 1.2
state=$(e2e_window_state "QxBar tip" || true)
[ "${state%% *}" = IsViewable ] || fail "the timer closed the tip while the pointer was on the bar"
e2e_shot tip

# The page list and the swap dialog hang under the bar's real right end.
xdotool mousemove $((196 + 549)) $((top + 9)) click 1
e2e_wait_window 'ページ一覧' >/dev/null || fail "the page list did not appear"
e2e_wait_state 'ページ一覧' "IsViewable $((right - 239)) $bottom 239 267" ||
  fail "the page list is at $E2E_LAST_STATE"
e2e_shot pagelist
xdotool key Escape
xdotool mousemove $((196 + 549)) $((top + 9)) click 3
dialog=$(e2e_wait_window 'グループ交換') || fail "the swap dialog did not appear"
read -r _ sx sy _ <<<"$(e2e_window_state 'グループ交換')"
# A framed dialog: its client lies inside the frame the window manager adds.
frame=$(xprop -id "$dialog" _NET_FRAME_EXTENTS | awk -F'[=,] *' '/CARDINAL/ {print $2, $4}')
read -r fl ft <<<"${frame:-0 0}"
[ "$((sx - fl)) $((sy - ft))" = "$((right - 195)) $bottom" ] ||
  fail "the swap dialog's frame is at $((sx - fl)) $((sy - ft))"
xdotool key Escape
sleep 0.3

# Edge hiding: down the left edge hides the bar, the corner within one
# pixel calls it back (0, 0 lies on the panel itself).
for corner in "1 1" "0 0" "1 $((top + 1))"; do
  xdotool mousemove 0 400
  wait_state_begins QxBar "IsUnMapped " || fail "the bar did not hide ($E2E_LAST_STATE)"
  xdotool mousemove $corner
  e2e_wait_state QxBar "IsViewable 196 $top 632 20" 40 ||
    fail "the corner at $corner did not call the bar back ($E2E_LAST_STATE)"
done

# Without the panel the work area grows to the top edge, and the bar follows.
e2e_stop "$panel_pid"
for _ in $(seq 100); do [ "$(work_area_top)" = 0 ] && break; sleep 0.05; done
[ "$(work_area_top)" = 0 ] || fail "the work area kept its top at $(work_area_top)"
e2e_wait_state QxBar "IsViewable 196 0 632 20" || fail "without the panel the bar is at $E2E_LAST_STATE"
echo "top panel end-to-end checks passed"
