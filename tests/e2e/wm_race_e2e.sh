#!/usr/bin/env bash
# The bar appears in its place and stays there whatever the window manager
# does around its start: started together with the bar (twenty times, each
# on a new screen), two seconds after it, or replaced while the bar runs.
source "$(dirname "$0")/xsession.sh" "$1"
trap 'e2e_stop_all; e2e_cleanup' EXIT
e2e_program_folder
placed="IsViewable 196 0 632 20"

# A new screen each time; -noreset keeps the X server from starting over
# when its last client leaves, which would refuse the next one for a while.
new_screen() { e2e_start_xvfb 1024x768x24 -noreset; }

start_wm() {
  openbox --sm-disable "$@" >>"$E2E_DIR/openbox.log" 2>&1 &
  wm_pid=$!
  E2E_PIDS+=($!)
}

start_bar() {
  "$E2E_PROG/qxbar" >>"$E2E_DIR/qxbar.log" 2>&1 &
  bar_pid=$!
  E2E_PIDS+=($!)
}

# Once a window manager owns the screen, the bar must be in its place within
# two seconds and still be there a moment later, under the same manager.
# The last state seen is in E2E_LAST_STATE.
bar_stays() {
  local wm
  e2e_wait_wm || { E2E_LAST_STATE="no window manager"; return 1; }
  wm=$(e2e_wm_check_window)
  e2e_wait_state QxBar "$placed" 40 || return 1
  sleep 0.5
  E2E_LAST_STATE=$(e2e_window_state QxBar)
  [ "$E2E_LAST_STATE" = "$placed" ] || return 1
  [ "$(e2e_wm_check_window)" = "$wm" ] || { E2E_LAST_STATE="the window manager went away"; return 1; }
}

# "Together" is the same instant, or the window manager up to 45 ms ahead:
# how far apart two programs started at once land on a busy machine, and
# the bar is most at risk when the manager is a few tens of milliseconds
# into its own start.
failed=()
for round in $(seq 20); do
  ahead=$(((round - 1) % 10 * 5))
  new_screen
  start_wm
  [ "$ahead" -gt 0 ] && sleep "0.$(printf '%03d' "$ahead")"
  start_bar
  bar_stays ||
    failed+=("round $round, window manager $ahead ms ahead: ${E2E_LAST_STATE:-no bar window}")
  [ "$round" -eq 1 ] && e2e_shot together
  e2e_stop "$bar_pid" "$wm_pid"
  e2e_stop "$E2E_XVFB_PID"
done

# The window manager comes two seconds after the bar.
new_screen
start_bar
e2e_wait_state QxBar "$placed" ||
  failed+=("without a window manager: ${E2E_LAST_STATE:-no bar window}")
sleep 2
start_wm
bar_stays || failed+=("window manager two seconds later: ${E2E_LAST_STATE:-no bar window}")
e2e_shot late

# Another window manager takes over while the bar runs.
old_wm=$(e2e_wm_check_window)
start_wm --replace
if e2e_wait_wm "$old_wm"; then
  bar_stays || failed+=("window manager replaced: ${E2E_LAST_STATE:-no bar window}")
else
  failed+=("openbox --replace did not take over")
fi
e2e_shot replaced

if [ ${#failed[@]} -gt 0 ]; then
  printf '  %s\n' "${failed[@]}" >&2
  fail "${#failed[@]} of 22 starts left the bar out of place (expected: $placed)"
fi
echo "window manager race end-to-end checks passed"
