#!/usr/bin/env bash
# The bar chooses Qt's X11 platform unless the user set QT_QPA_PLATFORM:
# in a Wayland session it runs through XWayland and says so in one line; a
# program it starts chooses its platform as if the bar were not there; a
# platform the user set stands.
source "$(dirname "$0")/xsession.sh" "$1"
trap 'e2e_stop_all; e2e_cleanup' EXIT
e2e_start_x
e2e_program_folder
e2e_private_session
xwayland_line="qxbar: running through XWayland in a Wayland session"

cat >"$E2E_DIR/app.sh" <<SCRIPT
#!/bin/sh
echo "platform=\${QT_QPA_PLATFORM-unset}" >"$E2E_DIR/marker"
SCRIPT
chmod +x "$E2E_DIR/app.sh"
convert -size 16x16 xc:'#ff0000' "$E2E_DIR/red.png"
{
  printf '[Gp1]\r\nGpName=apps\r\nIconName=%s\r\nIconNo=0\r\n' "$E2E_DIR/red.png"
  printf 'AppName1=marker\r\nExeName1=%s\r\nWorkDir1=%s\r\n' "$E2E_DIR/app.sh" "$E2E_DIR"
} >"$E2E_PROG/Gp.INI"

# A Wayland session as Qt sees it (KDE's, where Qt would take Wayland),
# whose compositor is not there: only X11 can put the bar on the screen.
env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-qx-none XDG_SESSION_TYPE=wayland \
  XDG_CURRENT_DESKTOP=KDE "$E2E_PROG/qxbar" >"$E2E_DIR/wayland.log" 2>&1 &
bar_pid=$!
E2E_PIDS+=($bar_pid)
e2e_wait_state QxBar "IsViewable 196 0 632 20" ||
  fail "in a Wayland session the bar is '$E2E_LAST_STATE': $(cat "$E2E_DIR/wayland.log")"
[ "$(grep -c "^$xwayland_line" "$E2E_DIR/wayland.log")" = 1 ] ||
  fail "no single XWayland line: $(cat "$E2E_DIR/wayland.log")"
sleep 0.5
xdotool mousemove $((196 + 9)) 9 click 1
sleep 0.7
xdotool mousemove $((196 + 9)) $((20 + 27)) click 1   # row 1
e2e_wait_file "$E2E_DIR/marker" || fail "the app did not start"
[ "$(cat "$E2E_DIR/marker")" = "platform=unset" ] ||
  fail "the started program got $(cat "$E2E_DIR/marker")"
e2e_stop "$bar_pid"

# An X11 session: no line.
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_SESSION_TYPE=x11 \
  "$E2E_PROG/qxbar" >"$E2E_DIR/x11.log" 2>&1 &
bar_pid=$!
E2E_PIDS+=($bar_pid)
e2e_wait_state QxBar "IsViewable 196 0 632 20" || fail "on X11 the bar is '$E2E_LAST_STATE'"
sleep 0.5
[ -s "$E2E_DIR/x11.log" ] && fail "on X11 the bar said: $(cat "$E2E_DIR/x11.log")"
e2e_stop "$bar_pid"

# The user's platform stands (offscreen: nothing on the X screen), and
# that is not XWayland.
QT_QPA_PLATFORM=offscreen WAYLAND_DISPLAY=wayland-qx-none XDG_SESSION_TYPE=wayland \
  "$E2E_PROG/qxbar" >"$E2E_DIR/offscreen.log" 2>&1 &
bar_pid=$!
E2E_PIDS+=($bar_pid)
sleep 2
kill -0 "$bar_pid" || fail "the offscreen bar ended: $(cat "$E2E_DIR/offscreen.log")"
[ -z "$(e2e_window_state QxBar)" ] || fail "QT_QPA_PLATFORM=offscreen put the bar on the X screen"
grep -q "XWayland" "$E2E_DIR/offscreen.log" && fail "the offscreen bar said: $(cat "$E2E_DIR/offscreen.log")"
e2e_stop "$bar_pid"
echo "platform end-to-end checks passed"
