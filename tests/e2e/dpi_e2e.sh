#!/usr/bin/env bash
# The bar keeps its 632 × 20 pixels on a scaled desktop (Xft.dpi 120, and
# 192 on a screen too narrow for the doubled bar); where the doubled bar
# fits, every pixel of its face is a crisp 2 × 2 block.
source "$(dirname "$0")/xsession.sh" "$1"
trap 'e2e_stop_all; e2e_cleanup' EXIT
e2e_program_folder

# Described pixels of the face: x, y (bar pixels) and colour. Cells 1, 5 and
# 30 are raised: white along the top and down the left, 808080 along the
# bottom and up the right, each line short of its second point.
face=(
  "0 0 000000" "631 0 000000" "0 19 000000" "631 19 000000"
  "315 0 000000" "315 19 000000" "0 10 000000" "631 10 000000"
  "1 1 ffffff" "17 1 ffffff" "1 17 ffffff" "18 2 808080" "18 18 808080" "2 18 808080"
  "73 1 ffffff" "89 1 ffffff" "73 9 ffffff" "90 9 808080" "90 18 808080" "74 18 808080"
  "523 1 ffffff" "539 1 ffffff" "523 17 ffffff" "540 2 808080" "540 18 808080" "524 18 808080"
  "620 14 00c0c0"
)
# Pixels just inside the lines of cell 5, which carry the cell's background.
inside=("74 2" "89 2" "74 17" "89 17")
failures=()

# Checks every screen pixel of the SCALE × SCALE block of each described
# pixel ("x y colour") of the bar whose left edge is at LEFT on screenshot
# SHOT, all read in one pass; one failure per described pixel.
expect_blocks() {
  local shot=$1 left=$2 scale=$3 format="" spot dx dy x y want got reported=""
  shift 3
  for spot in "$@"; do
    read -r x y want <<<"$spot"
    for dy in $(seq 0 $((scale - 1))); do
      for dx in $(seq 0 $((scale - 1))); do
        format+="$x $y $want %[hex:p{$((left + scale * x + dx)),$((scale * y + dy))}]\n"
      done
    done
  done
  while read -r x y want got; do
    got=$(cut -c1-6 <<<"$got" | tr 'A-F' 'a-f')
    [ "$got" = "$want" ] && continue
    case " $reported " in *" $x,$y "*) continue ;; esac
    reported+=" $x,$y"
    failures+=("$shot: pixel ($x, $y) of the bar is $got on the screen, expected $want")
  done < <(convert "$E2E_DIR/$shot.png" -format "$format" info:)
}

# Checks one screen: the bar's place and size, then its face.
check_screen() {
  local name=$1 dpi=$2 screen=$3 left=$4 scale=$5
  local placed="IsViewable $left 0 $((632 * scale)) $((20 * scale))"
  local background
  e2e_start_xvfb "${screen}x24" -noreset
  echo "Xft.dpi: $dpi" | xrdb -merge
  openbox --sm-disable >>"$E2E_DIR/openbox.log" 2>&1 &
  local wm_pid=$!
  E2E_PIDS+=($wm_pid)
  e2e_wait_wm || fail "$name: openbox did not start"
  # Openbox names itself a moment before it takes windows reliably; the
  # start-up race has a test of its own.
  sleep 0.5
  "$E2E_PROG/qxbar" >>"$E2E_DIR/qxbar.log" 2>&1 &
  local bar_pid=$!
  E2E_PIDS+=($bar_pid)
  if ! e2e_wait_state QxBar "$placed"; then
    failures+=("$name: the bar is '${E2E_LAST_STATE:-not there}', expected '$placed'")
    e2e_shot "$name"
    e2e_stop "$bar_pid" "$wm_pid"
    e2e_stop "$E2E_XVFB_PID"
    return 0
  fi
  # The indicator is drawn last at start-up: after it the face is complete.
  for _ in $(seq 30); do
    e2e_shot "$name"
    [ "$(e2e_pixel "$name" $((left + 620 * scale)) $((14 * scale)))" = 00c0c0 ] && break
    sleep 0.1
  done
  expect_blocks "$name" "$left" "$scale" "${face[@]}"
  background=$(e2e_pixel "$name" $((left + 81 * scale)) $((9 * scale)))
  case $background in ffffff | 808080) failures+=("$name: cell 5 is filled with $background") ;; esac
  expect_blocks "$name" "$left" "$scale" "${inside[@]/%/ $background}"
  if [ "$scale" -gt 1 ]; then
    # Each block is one colour: the bar sampled down and up again is itself.
    e2e_crop "$name" "$name-bar" "$((632 * scale))x$((20 * scale))+$left+0"
    convert "$E2E_DIR/$name-bar.png" -sample "$((100 / scale))%" -sample "$((100 * scale))%" \
      "$E2E_DIR/$name-blocks.png"
    local blurred
    blurred=$(e2e_diff_count "$name-bar" "$name-blocks")
    [ "$blurred" = 0 ] || failures+=("$name: $blurred pixels of the bar are not in crisp blocks")
  fi
  e2e_stop "$bar_pid" "$wm_pid"
  e2e_stop "$E2E_XVFB_PID"
}

check_screen dpi96 96 1024x768 196 1
check_screen dpi120 120 1024x768 196 1
check_screen dpi192-narrow 192 1024x768 196 1
check_screen dpi192-wide 192 2560x1440 648 2

if [ ${#failures[@]} -gt 0 ]; then
  printf '  %s\n' "${failures[@]}" >&2
  E2E_KEEP=1
  fail "${#failures[@]} checks of the bar on scaled screens failed (screenshots in $E2E_DIR)"
fi
echo "scaled desktop end-to-end checks passed"
