#!/usr/bin/env bash
# The idle cost of the bar with edge hiding on: the real QxBar under Xvfb and
# openbox, the pointer resting away from the bar, for SECONDS (60 unless
# told). Prints the context switches of each thread from its status file and
# the CPU ticks of the process, so that wake-ups per second can be read off.
# With "moving", a device moves the pointer about 50 times a second meanwhile,
# away from the bar.
# Usage: bench/idle_wakeups.sh BIN_DIR [SECONDS] [moving]
source "$(dirname "$0")/../tests/e2e/xsession.sh" "$1"
seconds=${2:-60}
e2e_start_x
e2e_program_folder
printf '[Settei]\r\nUpDown=T\r\nHyoji=N\r\n' >"$E2E_PROG/Gp.INI"
"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
bar=$!
E2E_PIDS+=($bar)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
xdotool mousemove 500 300
sleep 3

# Voluntary plus involuntary switches of every thread: "TID NAME COUNT".
switches() {
  local task
  for task in /proc/"$bar"/task/*; do
    awk -v tid="${task##*/}" -v name="$(cat "$task/comm")" \
      '/ctxt_switches/ {n += $2} END {print tid, name, n}' "$task/status"
  done
}
# utime + stime of the process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$bar/stat"; }

if [ "${3:-}" = moving ]; then
  (while :; do xdotool mousemove_relative 5 0 mousemove_relative -- -5 0; sleep 0.04; done) &
  E2E_PIDS+=($!)
fi

before=$(switches)
ticks_before=$(cpu_ticks)
sleep "$seconds"
after=$(switches)
ticks_after=$(cpu_ticks)

echo "over $seconds s, CPU ticks: $((ticks_after - ticks_before)) (of $(getconf CLK_TCK) a second)"
join <(sort <<<"$before") <(sort <<<"$after") |
  awk -v s="$seconds" '{d = $5 - $3; sum += d; printf "  %s %-16s %6d  %.2f/s\n", $1, $2, d, d / s}
                       END {printf "  all threads %14d  %.2f/s\n", sum, sum / s}'
