#!/usr/bin/env bash
# `qxbar --show` hands the command to the bar that runs on the same profile
# folder, over a session bus of the test's own, and ends at once: the bar
# comes back out of edge hiding. Without a bar (also after one that died and
# left its lock file) or without a session bus it says so and exits 1.
source "$(dirname "$0")/xsession.sh" "$1"
trap 'e2e_stop_all; e2e_cleanup' EXIT
e2e_start_x
e2e_program_folder
e2e_private_session
e2e_start_session_bus

expect_no_bar() {
  e2e_run_qxbar --show
  [ "$status" = 1 ] || fail "$1: --show without a bar ended with $status ($err)"
  [ "$err" = "qxbar: no bar runs on the profile folder $E2E_PROG" ] ||
    fail "$1: --show without a bar said '$err'"
}

wait_not_viewable() {
  local state
  for _ in $(seq 40); do
    state=$(e2e_window_state QxBar || true)
    [ "${state%% *}" != IsViewable ] && return 0
    sleep 0.05
  done
  return 1
}

expect_no_bar "no bar started yet"
status=0
env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$E2E_DIR/nothing" \
  timeout 20 "$E2E_PROG/qxbar" --show 2>"$E2E_DIR/err.txt" || status=$?
[ "$status" = 1 ] || fail "--show without a session bus ended with $status"
grep -qx "qxbar: no session bus (DBUS_SESSION_BUS_ADDRESS is not set): --show cannot reach a running bar" \
  "$E2E_DIR/err.txt" || fail "--show without a session bus said '$(cat "$E2E_DIR/err.txt")'"

# The hidden bar comes back; a plain second start still ends silently.
printf '[Settei]\r\nUpDown=B\r\nHyoji=N\r\n' >"$E2E_PROG/Gp.INI"
e2e_start_bar qxbar.log
bar_pid=$E2E_BAR_PID
sleep 0.5
for round in 1 2; do
  xdotool mousemove 0 300
  wait_not_viewable || fail "round $round: the bar did not hide at the left edge"
  xdotool mousemove 500 300
  sleep 0.6
  e2e_run_qxbar --show
  [ "$status" = 0 ] && [ -z "$out$err" ] || fail "round $round: --show ended with $status ($out$err)"
  e2e_wait_state QxBar "IsViewable 196 0 632 20" ||
    fail "round $round: --show left the bar at '$E2E_LAST_STATE'"
done
e2e_run_qxbar
[ "$status" = 0 ] && [ -z "$out$err" ] || fail "a second bar ended with $status ($out$err)"
kill -0 "$bar_pid" || fail "the bar ended: $(cat "$E2E_DIR/qxbar.log")"

# The name and the method as other programs see them; a word the bar does
# not know is refused by name.
name="org.qxbar.Bar.p$(printf %s "$(realpath "$E2E_PROG")" | sha1sum | cut -c1-16)"
dbus-send --session --print-reply --dest="$name" /org/qxbar/Bar org.qxbar.Bar.Command \
  string:show >/dev/null || fail "the bar does not answer Command(\"show\") as $name"
reply=$(dbus-send --session --print-reply --dest="$name" /org/qxbar/Bar org.qxbar.Bar.Command \
  string:bogus 2>&1 || true)
grep -q 'org.qxbar.Bar.Error.UnknownCommand' <<<"$reply" || fail "an unknown word gave: $reply"
[ -z "$(cat "$E2E_DIR/qxbar.log")" ] || fail "the bar said: $(cat "$E2E_DIR/qxbar.log")"

# A bar that dies leaves its lock file behind: nothing answers for it, and
# the next bar takes the folder and the name again.
kill -KILL "$bar_pid"
e2e_stop "$bar_pid"
compgen -G "$XDG_RUNTIME_DIR/qxbar-*.lock" >/dev/null || fail "the dead bar left no lock file"
expect_no_bar "after a killed bar"
e2e_start_bar qxbar2.log "no bar started after a killed one"
sleep 0.3
e2e_run_qxbar --show
[ "$status" = 0 ] || fail "--show did not reach the bar started after a killed one: $err"
echo "hand-over end-to-end checks passed"
