# Shared by the end-to-end tests: an Xvfb screen of 1024 × 768 with a white
# root and openbox, a temporary program folder holding a copy of the built
# programs, and helpers to look at the screen.
# Usage: source xsession.sh BIN_DIR

set -euo pipefail
E2E_BIN=$(cd "$1" && pwd)
E2E_DIR=$(mktemp -d /tmp/qxbar-e2e.XXXXXX)
E2E_PIDS=()

e2e_cleanup() {
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept $E2E_DIR"; else rm -rf "$E2E_DIR"; fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then import -window root "$E2E_DIR/failure.png" 2>/dev/null || true; fi
  [ -f "$E2E_DIR/failure.png" ] && echo "screenshot: $E2E_DIR/failure.png" >&2 && E2E_KEEP=1
  exit 1
}

e2e_start_x() {
  e2e_start_xvfb
  openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  sleep 0.5
}

# Xvfb alone on a free display, with a screen of WIDTHxHEIGHTxDEPTH
# (1024x768x24 unless told) and any further Xvfb options; sets DISPLAY and
# E2E_XVFB_PID.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
e2e_start_xvfb() {
  qx_start_xvfb "$E2E_DIR/xvfb.log" "${1:-1024x768x24}" "${@:2}" || fail "Xvfb did not start"
  E2E_XVFB_PID=$QX_XVFB_PID
  E2E_PIDS+=($QX_XVFB_PID)
}

# The session of one test: no way to the machine's system bus, a runtime
# folder of its own, and a session bus of its own (DBUS_SESSION_BUS_ADDRESS).
e2e_private_session() {
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent
  export XDG_RUNTIME_DIR="$E2E_DIR/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}
e2e_start_session_bus() {
  local bus_pid
  bus_pid=$(dbus-daemon --session --address="unix:path=$E2E_DIR/bus" --fork --print-pid) ||
    fail "no session bus"
  E2E_PIDS+=($bus_pid)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/bus"
}

# Runs `qxbar ARGS...` of the program folder with a time limit; sets status,
# out and err.
e2e_run_qxbar() {
  status=0
  timeout 20 "$E2E_PROG/qxbar" "$@" >"$E2E_DIR/out.txt" 2>"$E2E_DIR/err.txt" || status=$?
  out=$(cat "$E2E_DIR/out.txt")
  err=$(cat "$E2E_DIR/err.txt")
}

# A program folder of our own: the programs and their data, nothing else.
e2e_program_folder() {
  E2E_PROG="$E2E_DIR/prog"
  mkdir -p "$E2E_PROG"
  cp "$E2E_BIN/qxbar" "$E2E_PROG/"
  [ -d "$E2E_BIN/windows" ] && cp -r "$E2E_BIN/windows" "$E2E_PROG/"
  [ -f "$E2E_BIN/QxBar.html" ] && cp "$E2E_BIN/QxBar.html" "$E2E_PROG/"
  return 0
}

# Waits until a window with the exact name is mapped; prints its id.
e2e_wait_window() {
  local name=$1 id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Starts the bar of the program folder with its output in LOG (a name in
# the test's folder), waits until its window is mapped and sets E2E_BAR_PID
# and E2E_BAR_WINDOW; fails with MESSAGE when no window comes.
e2e_start_bar() {
  local log=$1 message=${2:-the bar did not appear}
  "$E2E_PROG/qxbar" >"$E2E_DIR/$log" 2>&1 &
  E2E_BAR_PID=$!
  E2E_PIDS+=($E2E_BAR_PID)
  E2E_BAR_WINDOW=$(e2e_wait_window QxBar) || fail "$message"
}

e2e_shot() { import -window root "$E2E_DIR/$1.png"; }

# The colour of a screenshot's pixel as six hex digits RRGGBB.
e2e_pixel() {
  convert "$E2E_DIR/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr "A-F" "a-f"
}

e2e_expect_pixel() {
  local got
  got=$(e2e_pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "pixel ($2,$3) of $1 is $got, expected $4"
}

# The client area's top left corner of a window on the screen: "X Y".
e2e_client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# Clicks at (x, y) of a window's client area.
e2e_click_in() {
  local origin
  origin=$(e2e_client_origin "$1")
  set -- "$1" "$2" "$3" "${4:-1}" $origin
  xdotool mousemove $(($5 + $2)) $(($6 + $3)) click "$4"
}

# Waits until a file exists and is not empty.
e2e_wait_file() {
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# Ends the given processes: SIGTERM, then SIGKILL for any still there after
# three seconds, so that a process that ignores the polite request cannot
# hang the test.
e2e_stop() {
  local pid
  for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
  for pid in "$@"; do
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # Gone for good: a later stop must not hit a new process with a reused id.
  local kept=() p
  for p in "${E2E_PIDS[@]}"; do
    for pid in "$@"; do [ "$p" = "$pid" ] && continue 2; done
    kept+=("$p")
  done
  E2E_PIDS=("${kept[@]}")
}

# Ends everything the test started, Xvfb last; for an EXIT trap before
# e2e_cleanup.
e2e_stop_all() {
  while [ ${#E2E_PIDS[@]} -gt 0 ]; do e2e_stop "${E2E_PIDS[-1]}"; done
}

# The window that owns the screen as its window manager, or nothing: the
# root's check window, when it names itself (a dead manager's stale
# property names a window that is gone).
e2e_wm_check_window() {
  local id self
  id=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/# 0x/ {print $NF}')
  [ -n "$id" ] || return 0
  self=$(xprop -id "$id" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/# 0x/ {print $NF}')
  [ "$self" = "$id" ] && echo "$id"
  return 0
}

# Waits until a window manager other than the one with check window OLD (if
# given) owns the screen.
e2e_wait_wm() {
  local now
  for _ in $(seq 100); do
    now=$(e2e_wm_check_window)
    [ -n "$now" ] && [ "$now" != "${1:-}" ] && return 0
    sleep 0.05
  done
  return 1
}

# Map state and client geometry of the window named exactly NAME (case
# counts, unlike xdotool's search): "IsViewable 196 0 632 20", or nothing.
e2e_window_state() {
  xwininfo -name "$1" 2>/dev/null | awk '
    /Map State:/ {s = $3} /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {if (s != "") print s, x, y, w, h}'
}

# Waits until the window named exactly NAME is in STATE ("IsViewable 196 0
# 632 20"), looking TRIES times 50 ms apart (60 unless told); the last state
# seen is in E2E_LAST_STATE.
e2e_wait_state() {
  E2E_LAST_STATE=""
  for _ in $(seq "${3:-60}"); do
    E2E_LAST_STATE=$(e2e_window_state "$1")
    [ "$E2E_LAST_STATE" = "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

# A region of a screenshot as a PNG of its own.
e2e_crop() {
  convert "$E2E_DIR/$1.png" -crop "$3" +repage "$E2E_DIR/$2.png"
}

# The number of pixels in which two screenshots differ.
e2e_diff_count() {
  compare -metric AE "$E2E_DIR/$1.png" "$E2E_DIR/$2.png" null: 2>&1 || true
}
