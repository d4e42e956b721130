#!/usr/bin/env bash
# "Win終了" against a system bus that fails: a socket that takes the
# connection and says nothing, one that lets the bar in and never answers
# its greeting, and a logind that takes the request and never answers (as
# while a password dialog is open). The bar saves its settings, says why on
# standard error and ends: within 3 s when the bus does not answer; with
# its windows gone at once and within 120 s when logind does not. None of
# these buses is the machine's own.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder

# Starts a helper that prints "ready" once it listens.
start_ready() {
  local log=$1
  shift
  "$@" >"$E2E_DIR/$log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 100); do grep -q ready "$E2E_DIR/$log" && return 0; sleep 0.1; done
  fail "$* did not start: $(cat "$E2E_DIR/$log")"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Opens the shutdown panel of a new bar and clicks "Win終了"; sets
# CLICKED_MS to the moment of the click.
power_off_from_panel() {
  rm -f "$E2E_PROG/Gp.INI"
  e2e_start_bar "$1"
  sleep 0.5
  xdotool mousemove $((196 + 620)) 5 click 3
  e2e_wait_window 'Windows終了' >/dev/null || fail "the shutdown panel did not appear"
  sleep 0.5
  CLICKED_MS=$(now_ms)
  xdotool mousemove 800 29 click 1
}

# Waits up to SECONDS for the bar to end; prints the milliseconds it took.
wait_for_end() {
  local limit=$(($1 * 10))
  for _ in $(seq "$limit"); do kill -0 "$E2E_BAR_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$E2E_BAR_PID" 2>/dev/null && fail "the bar did not end within $1 s after Win終了"
  echo $(($(now_ms) - CLICKED_MS))
}

expect_said() {
  grep -q "could not power off the machine: .*$2" "$E2E_DIR/$1" ||
    fail "no reason on standard error: $(cat "$E2E_DIR/$1")"
  grep -q $'^UpDown=B\r$' "$E2E_PROG/Gp.INI" || fail "the settings were not saved"
}

# A bus that never answers: ends within 3 s, plus the time of a loaded machine.
for mode in mute greet; do
  start_ready "$mode.log" "$E2E_BIN/qx_silent_bus" "$mode" "$E2E_DIR/$mode-bus"
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_DIR/$mode-bus"
  power_off_from_panel "bar-$mode.log"
  took=$(wait_for_end 10)
  echo "$mode bus: the bar ended $took ms after Win終了"
  [ "$took" -lt 4500 ] || fail "the bar took $took ms on a $mode bus"
  if [ "$mode" = mute ]; then expect_said "bar-$mode.log" "応答しません"; fi
  if [ "$mode" = greet ]; then expect_said "bar-$mode.log" "受け付けません"; fi
done

# A bus of our own with a logind that never answers.
dbus-daemon --session --nofork --address="unix:path=$E2E_DIR/bus" --print-address=1 \
  >"$E2E_DIR/bus.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_file "$E2E_DIR/bus.log" || fail "the test's bus did not start"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_DIR/bus"
start_ready logind.log "$E2E_BIN/qx_silent_bus" logind "$DBUS_SYSTEM_BUS_ADDRESS"
power_off_from_panel bar-logind.log
gone=""
for _ in $(seq 100); do
  if ! xdotool search --onlyvisible --name '^(QxBar|Windows終了)$' >/dev/null 2>&1; then
    gone=1
    break
  fi
  sleep 0.1
done
[ -n "$gone" ] || fail "the bar's windows stayed while logind was asked"
sleep 1
kill -0 "$E2E_BAR_PID" 2>/dev/null || fail "the bar ended before logind answered"
e2e_shot waiting
took=$(wait_for_end 130)
echo "silent logind: the bar ended $took ms after Win終了"
[ "$took" -le 123000 ] || fail "the bar took $took ms with a silent logind"
expect_said bar-logind.log "120 秒"
grep -q "PowerOff left unanswered" "$E2E_DIR/logind.log" || fail "logind was not asked"
grep -q "Introspect" "$E2E_DIR/logind.log" && fail "the bar looked into logind's interfaces"
echo "shutdown bus end-to-end checks passed"
