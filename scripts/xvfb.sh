# Sourced by the scripts that need a display of their own: starts Xvfb on the
# first free display and sets DISPLAY and QX_XVFB_PID.
# Usage: qx_start_xvfb LOG [WIDTHxHEIGHTxDEPTH [XVFB OPTIONS...]]
# Returns 1, with Xvfb's log named on standard error, when no server came up.
#
# -displayfd lets the server take the display number itself while it binds
# the socket, so two trees testing at once never pick the same one.
qx_start_xvfb() {
  local log=$1 screen=${2:-1024x768x24} number_file display=""
  shift 2 || shift $#
  number_file=$(mktemp /tmp/qxbar-xvfb-display.XXXXXX)
  Xvfb -displayfd 3 -screen 0 "$screen" -wr -nolisten tcp "$@" 3>"$number_file" >>"$log" 2>&1 &
  QX_XVFB_PID=$!
  for _ in $(seq 200); do
    display=$(tr -dc 0-9 <"$number_file")
    [ -n "$display" ] && break
    kill -0 "$QX_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -z "$display" ] || ! DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then
    echo "Xvfb did not start (see $log)" >&2
    return 1
  fi
  export DISPLAY=":$display"
}
