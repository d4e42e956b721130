#!/usr/bin/env bash
# Qt's own options still start the bar: the display named by -display alone
# (no DISPLAY in the environment), with -platform, a session manager's
# -session and -name, the instance name of the window class; and they
# survive the bar's start again unscaled on a screen too narrow for the
# doubled bar, where -platform must win over QT_QPA_PLATFORM again.
source "$(dirname "$0")/xsession.sh" "$1"
trap 'e2e_stop_all; e2e_cleanup' EXIT
e2e_program_folder

# Starts the bar with the given options, no DISPLAY and the environment
# assignments of E2E_BAR_ENV; checks that it is
# placed as at 96 dpi, that its window class names the instance qxbar-e2e,
# and ends it.
start_by_options() {
  local name=$1 placed="IsViewable 196 0 632 20"
  shift
  env -u DISPLAY "${E2E_BAR_ENV[@]}" "$E2E_PROG/qxbar" "$@" >"$E2E_DIR/$name.log" 2>&1 &
  local bar_pid=$!
  E2E_PIDS+=($bar_pid)
  e2e_wait_state QxBar "$placed" ||
    fail "$name: the bar is '${E2E_LAST_STATE:-not there}', expected '$placed' ($(tr '\n' ' ' <"$E2E_DIR/$name.log"))"
  xprop -name QxBar WM_CLASS | grep -q '"qxbar-e2e", ' ||
    fail "$name: the bar's window class is $(xprop -name QxBar WM_CLASS), not of instance qxbar-e2e"
  e2e_stop "$bar_pid"
}

E2E_BAR_ENV=()
e2e_start_xvfb 1024x768x24 -noreset
openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_wm || fail "openbox did not start"
sleep 0.5

start_by_options qt-options -platform xcb -display "$DISPLAY" -session qxbar-e2e-1 -name qxbar-e2e

# At 192 dpi the doubled bar does not fit 1024 pixels: the bar starts again
# at ratio 1, and that start must find the display too.
echo "Xft.dpi: 192" | xrdb -merge
E2E_BAR_ENV=(QT_QPA_PLATFORM=offscreen)
start_by_options narrow -platform xcb -display "$DISPLAY" -name qxbar-e2e
grep -q "starting again at 1" "$E2E_DIR/narrow.log" || fail "the bar did not start again unscaled"
echo "Qt options end-to-end checks passed"
