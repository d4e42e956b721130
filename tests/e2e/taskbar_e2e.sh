#!/usr/bin/env bash
# The bar and its mini launcher stay out of a panel's task list and pager:
# both carry the skip-taskbar and skip-pager states, and tint2's task list
# looks the same with them on the screen as before the bar started, while a
# plain window does show up in it.
source "$(dirname "$0")/xsession.sh" "$1"
trap 'e2e_stop_all; e2e_cleanup' EXIT
e2e_start_x
e2e_program_folder
printf '[Gp1]\r\nGpName=apps\r\nAppName1=one\r\nExeName1=/bin/true\r\n' >"$E2E_PROG/Gp.INI"

# A panel along the bottom edge with nothing but a task list, in flat
# colours and without hover effects, so that its pixels change only when
# its list does.
cat >"$E2E_DIR/tint2rc" <<'RC'
rounded = 0
border_width = 0
background_color = #303030 100
border_color = #000000 0

rounded = 0
border_width = 1
background_color = #a0a0a0 100
border_color = #000000 100

rounded = 0
border_width = 1
background_color = #e0e0e0 100
border_color = #000000 100

panel_items = T
panel_size = 100% 30
panel_margin = 0 0
panel_padding = 2 2 2
panel_background_id = 1
panel_position = bottom center horizontal
panel_layer = top
panel_monitor = all
wm_menu = 0
panel_dock = 0
autohide = 0
strut_policy = follow_size
disable_transparency = 1
mouse_effects = 0
font_shadow = 0

taskbar_mode = single_desktop
taskbar_padding = 0 0 2
taskbar_background_id = 0
taskbar_active_background_id = 0
taskbar_name = 0
taskbar_hide_if_empty = 0
task_align = left

task_text = 1
task_icon = 0
task_centered = 1
task_maximum_size = 150 26
task_padding = 4 2 4
task_tooltip = 0
task_font_color = #000000 100
task_background_id = 2
task_active_background_id = 3
task_urgent_background_id = 2
task_iconified_background_id = 2
urgent_nb_of_blink = 0
RC

panel_area=1024x30+0+738

# Shoots the panel's area into NAME.png.
panel_shot() {
  e2e_shot "$1-screen"
  e2e_crop "$1-screen" "$1" "$panel_area"
}

# Waits until the panel looks like (or, with "differs", unlike) the shot
# REFERENCE; the last look is in NAME.png.
wait_panel() {
  local name=$1 reference=$2 want=${3:-same} changed
  for _ in $(seq 30); do
    panel_shot "$name"
    changed=$(e2e_diff_count "$name" "$reference")
    [ "$want" = same ] && [ "$changed" = 0 ] && return 0
    [ "$want" = differs ] && [ "$changed" != 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until the panel stops changing; its look is then in NAME.png.
settle_panel() {
  panel_shot "$1-previous"
  for _ in $(seq 30); do
    sleep 0.2
    panel_shot "$1"
    [ "$(e2e_diff_count "$1" "$1-previous")" = 0 ] && return 0
    cp "$E2E_DIR/$1.png" "$E2E_DIR/$1-previous.png"
  done
  return 1
}

# The visible windows of the program other than WINDOW.
other_windows() {
  xdotool search --onlyvisible --class '^qxbar$' 2>/dev/null | grep -vx "$1" || true
}

# The window manager's states of a window, for a message.
window_states() {
  xprop -id "$1" _NET_WM_STATE | sed 's/.*= *//'
}

tint2 -c "$E2E_DIR/tint2rc" >"$E2E_DIR/tint2.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 50); do
  [ -n "$(xdotool search --onlyvisible --class '^tint2$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -n "$(xdotool search --onlyvisible --class '^tint2$' 2>/dev/null)" ] || fail "tint2 did not start"
settle_panel empty || fail "the empty panel does not keep still"

# The comparison sees a task: a plain window shows up in the panel, and the
# panel looks as before once the window is gone.
xmessage -geometry +300+300 hi >/dev/null 2>&1 &
message_pid=$!
E2E_PIDS+=($message_pid)
wait_panel with-message empty differs || fail "the panel does not show a plain window"
e2e_stop "$message_pid"
wait_panel message-gone empty || fail "the panel did not go back to its empty look"

failures=()
"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
E2E_PIDS+=($!)
bar=$(e2e_wait_window QxBar) || fail "the bar did not appear"
xdotool mousemove $((196 + 9)) 9 click 1   # group 1: its mini launcher
column=""
for _ in $(seq 50); do
  column=$(other_windows "$bar" | head -n 1)
  [ -n "$column" ] && break
  sleep 0.1
done
[ -n "$column" ] || fail "the mini launcher did not open"
[ "$(e2e_client_origin "$column")" = "196 20" ] || fail "the mini launcher is at $(e2e_client_origin "$column")"

for pair in "bar:$bar" "mini launcher:$column"; do
  states=$(window_states "${pair#*:}")
  for state in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
    grep -qw "$state" <<<"$states" || failures+=("the ${pair%%:*} lacks $state (states: ${states:-none})")
  done
done

# The panel must look as it did before the bar started, and stay so.
if wait_panel with-bar empty; then
  sleep 1
  wait_panel with-bar-later empty ||
    failures+=("the panel changed a moment after the bar and its mini launcher appeared")
else
  failures+=("the panel lists the bar or its mini launcher: $(e2e_diff_count with-bar empty) of its pixels differ from the empty panel")
fi

# The dialogs of the bar: out of the task list like the bar, and kept with
# the window that opened them (WM_TRANSIENT_FOR).
# check_dialog NAME TITLE: waits for the dialog titled TITLE and notes what it lacks.
check_dialog() {
  local dialog states
  dialog=$(e2e_wait_window "$2") || { failures+=("the $1 did not open"); return; }
  sleep 0.3
  states=$(window_states "$dialog")
  grep -qw _NET_WM_STATE_SKIP_TASKBAR <<<"$states" ||
    failures+=("the $1 lacks _NET_WM_STATE_SKIP_TASKBAR (states: ${states:-none})")
  xprop -id "$dialog" WM_TRANSIENT_FOR | grep -q 'window id' ||
    failures+=("the $1 is transient for no window")
  wait_panel "with-$3" empty || failures+=("the panel lists the $1")
  close_window "$dialog"
}
# Escape in WINDOW, given the keyboard first.
close_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key Escape
  sleep 0.5
}
e2e_click_in "$column" 9 4   # the column's close area
sleep 0.5
printf '[Gp1]\r\nGpName=apps\r\nAppName1=one\r\nExeName1=/bin/true\r\n[GpTool]\r\nAppName1=tool\r\nExeName1=/bin/true\r\n' >"$E2E_PROG/Gp.INI"
xdotool mousemove $((196 + 567)) 9 click 1   # the standard tools
sleep 0.5
xdotool mousemove $((196 + 567)) $((20 + 27)) click 3   # its row 1: a message box
check_dialog "message box" 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ' message-box
xdotool mousemove $((196 + 567)) $((20 + 4)) click 1   # its close area
sleep 0.5
xdotool mousemove $((196 + 9)) 9 click 1   # group 1's column again
sleep 0.5
xdotool mousemove $((196 + 9)) $((20 + 27)) click 3   # its row 1: the app settings
settings=$(e2e_wait_window 'アプリ設定') || true
if [ -n "$settings" ]; then
  sleep 0.3
  e2e_click_in "$settings" 34 40   # 実行ﾌｧｲﾙ
  check_dialog "file chooser" '実行ﾌｧｲﾙ' file-chooser
  close_window "$settings"
else
  failures+=("the app settings dialog did not open")
fi
xdotool mousemove $((196 + 9)) $((20 + 4)) click 1   # the column's close area
sleep 0.5
xdotool mousemove $((196 + 18 * 3 - 9)) 9 click 3   # an empty group: its settings
groupsettings=$(e2e_wait_window 'グループ設定.*') || true
if [ -n "$groupsettings" ]; then
  sleep 0.3
  e2e_click_in "$groupsettings" 20 40   # the icon file button
  check_dialog "icon chooser" 'ｱｲｺﾝﾌｧｲﾙ選択' icon-chooser
  close_window "$groupsettings"
else
  failures+=("the group settings dialog did not open")
fi

if [ ${#failures[@]} -gt 0 ]; then
  printf '  %s\n' "${failures[@]}" >&2
  fail "${#failures[@]} checks of the task list failed"
fi
echo "task bar end-to-end checks passed"
