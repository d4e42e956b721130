#!/usr/bin/env bash
# The bar's windows opened and closed a hundred times each, as a user
# would: the page list, the group swap, the filer, the shutdown panel and
# the tips. After the first rounds the bar's threads and descriptors stay
# where they are, and painting takes no more than a couple of helper threads.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_DIR/no-such-bus"
e2e_start_bar bar.log
sleep 0.5
pid=$E2E_BAR_PID

threads() { awk '/^Threads:/ {print $2}' "/proc/$pid/status"; }
descriptors() { ls "/proc/$pid/fd" | wc -l; }
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }

# Waits until no window of the name is visible.
wait_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.02
  done
  fail "$1 did not close"
}

# Opens a modal window from the bar and closes it with Escape.
open_and_escape() {
  xdotool mousemove $((196 + $1)) "$2" click "$3"
  e2e_wait_window "$4" >/dev/null || fail "$4 did not open"
  xdotool key Escape
  wait_gone "$4"
}

round() {
  open_and_escape 549 9 1 'ページ一覧'
  open_and_escape 549 9 3 'グループ交換'
  xdotool mousemove $((196 + 585)) 9 click 3
  local filer
  filer=$(e2e_wait_window '登録・起動用ファイラー') || fail "the filer did not open"
  xdotool windowactivate --sync "$filer" key alt+F4
  wait_gone '登録・起動用ファイラー'
  open_and_escape 620 5 3 'Windows終了'
  xdotool mousemove $((196 + 80)) 5 sleep 0.2 mousemove $((196 + 545)) 15 sleep 0.2 \
    mousemove 500 400
}

before_threads=$(threads)
for _ in $(seq 10); do round; done
settled_descriptors=$(descriptors)
settled_rss=$(rss)
for _ in $(seq 90); do round; done
echo "threads: $before_threads at the start, $(threads) after 100 rounds;" \
  "descriptors: $settled_descriptors after 10 rounds, $(descriptors) after 100;" \
  "RSS: $settled_rss kB after 10 rounds, $(rss) kB after 100"
# The painting helpers come and go with the work: two of them at most, each
# with its wake-up descriptor.
[ "$(threads)" -le $((before_threads + 2)) ] ||
  fail "the bar has $(threads) threads, $before_threads at the start"
[ "$(descriptors)" -le $((settled_descriptors + 2)) ] ||
  fail "the bar's descriptors grew from $settled_descriptors to $(descriptors)"
kill -0 "$pid" 2>/dev/null || fail "the bar ended"
echo "long life end-to-end checks passed"
