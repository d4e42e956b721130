#!/usr/bin/env bash
# The real QxBar under Xvfb and openbox: hovering a named group shows its
# name in a tip 10 pixels below the bar that never takes the focus, the tip
# goes once the pointer leaves the bar, the bar hides at the left edge of the
# screen and comes back at its place through the top left corner, and with
# stay-on-top a normal window opened over it does not cover it.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder
printf '[Gp5]\r\nGpName=memo\r\n[Settei]\r\nUpDown=T\r\nHyoji=N\r\n' >"$E2E_PROG/Gp.INI"

# A client of our own keeps the display up between the bar's runs, and holds
# the focus that the tip must leave alone.
xmessage -geometry +300+400 "focus stays here" &
E2E_PIDS+=($!)
focus=$(e2e_wait_window xmessage) || fail "xmessage did not appear"

"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
e2e_wait_state QxBar "IsViewable 196 0 632 20" || fail "the bar is at $E2E_LAST_STATE"

xdotool windowactivate --sync "$focus" 2>/dev/null || xdotool windowfocus --sync "$focus"
[ "$(xdotool getwindowfocus)" = "$focus" ] || fail "xmessage did not take the focus"

# Group 5: cell x = 73 ... 90 of the bar; the tip starts at the cell's middle.
# The pointer comes from outside the bar, where the timer last saw it.
xdotool mousemove 500 300
sleep 0.7
xdotool mousemove $((196 + 80)) 9
for _ in $(seq 40); do
  state=$(e2e_window_state "QxBar tip" || true)
  [ "${state%% *}" = IsViewable ] && break
  sleep 0.05
done
read -r map x y w h <<<"$state"
[ "$map" = IsViewable ] || fail "no tip over a named group"
[ "$x $y" = "$((196 + 18 * 5 - 9)) 30" ] || fail "the tip is at $x $y"
tip=$(xwininfo -name "QxBar tip" | awk '/Window id:/ {print $4}')
xwininfo -id "$tip" | grep -q 'Override Redirect State: yes' || fail "the window manager frames the tip"
xprop -id "$tip" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP || fail "the tip is no tooltip window"
[ "$(xdotool getwindowfocus)" = "$focus" ] || fail "the tip took the focus"
sleep 0.2
e2e_shot tip
e2e_expect_pixel tip "$x" "$y" 000000                  # its frame
e2e_expect_pixel tip $((x + w - 2)) $((y + h - 2)) ffffc0  # pale yellow
e2e_crop tip tip-close "120x40+250+0"
# The name is written in black inside the frame.
dark=$(convert "$E2E_DIR/tip.png" -crop "$((w - 2))x$((h - 2))+$((x + 1))+$((y + 1))" +repage \
  -fill white +opaque black -format "%[fx:int(w*h*(1-mean)+0.5)]" info:)
[ "$dark" -gt 10 ] || fail "no text in the tip ($dark black pixels)"
# The pointer came from outside by an absolute move, which gives no raw
# motion: the timer must not act on where the pointer was before.
sleep 0.7
state=$(e2e_window_state "QxBar tip" || true)
[ "${state%% *}" = IsViewable ] || fail "the tip closed while the pointer rested on its cell"

# Away from the bar: the timer closes it within a second.
xdotool mousemove 500 300
for _ in $(seq 20); do
  state=$(e2e_window_state "QxBar tip" || true)
  [ "${state%% *}" != IsViewable ] && break
  sleep 0.05
done
[ "${state%% *}" != IsViewable ] || fail "the tip stayed after the pointer left the bar"

# Waits up to two seconds until the window named exactly NAME is no longer
# viewable.
e2e_wait_state_not_viewable() {
  local state
  for _ in $(seq 40); do
    state=$(e2e_window_state "$1" || true)
    [ "${state%% *}" != IsViewable ] && return 0
    sleep 0.05
  done
  return 1
}

# Edge hiding, five times over, the pointer placed by absolute moves. The
# bar hides at the first tick after the pointer reached the edge: on average
# a quarter of a second later, never a whole tick. A position one tick old
# would take between one and two ticks every time.
total_ms=0
for round in 1 2 3 4 5; do
  xdotool mousemove 500 300
  sleep 0.$((RANDOM % 5 + 1))
  start=$(date +%s%N)
  xdotool mousemove 0 300
  e2e_wait_state_not_viewable QxBar || fail "round $round: the bar did not hide at the left edge"
  total_ms=$((total_ms + ($(date +%s%N) - start) / 1000000))
  xdotool mousemove 0 0
  e2e_wait_state QxBar "IsViewable 196 0 632 20" ||
    fail "round $round: the corner brought the bar back at $E2E_LAST_STATE"
done
[ $((total_ms / 5)) -lt 500 ] ||
  fail "the bar hid $((total_ms / 5)) ms after the pointer reached the edge, on average"
# The same with the pointer pushed by a device, as a mouse does it, not
# placed by a program.
xdotool mousemove 500 300
for round in 1 2; do
  xdotool mousemove_relative -- -2000 0
  e2e_wait_state_not_viewable QxBar || fail "pushed round $round: the bar did not hide"
  xdotool mousemove_relative -- 0 -2000
  e2e_wait_state QxBar "IsViewable 196 0 632 20" ||
    fail "pushed round $round: the corner brought the bar back at $E2E_LAST_STATE"
  xdotool mousemove_relative 500 300
done
! grep -q "asked of the display" "$E2E_DIR/qxbar.log" ||
  fail "the bar asks the display for the pointer at every tick: $(cat "$E2E_DIR/qxbar.log")"
xdotool mousemove 0 8   # the edge between 1 and 16 changes nothing
sleep 1
e2e_wait_state QxBar "IsViewable 196 0 632 20" 2 || fail "y = 8 at the edge moved the bar"

# Stay-on-top: a normal window opened over the bar stays below it.
xdotool mousemove 500 300
xmessage -geometry 400x100+150+0 "over the bar" &
E2E_PIDS+=($!)
for _ in $(seq 100); do
  [ "$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
sleep 0.5
e2e_shot covered
e2e_expect_pixel covered 196 0 000000
e2e_expect_pixel covered 197 1 ffffff
e2e_expect_pixel covered 500 19 000000
echo "tips and edge hiding end-to-end checks passed"
