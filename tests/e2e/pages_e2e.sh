#!/usr/bin/env bash
# Groups on pages 1 and 2 with icons from a PNG, an ICO and a program known by
# its desktop entry; the paging areas move between them.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder

export XDG_DATA_HOME="$E2E_DIR/data" XDG_CONFIG_HOME="$E2E_DIR/config"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
icons="$E2E_DIR/icons"
mkdir -p "$icons"
convert -size 16x16 xc:'#ff0000' "$icons/red.png"
convert -size 16x16 xc:'#0000ff' "$icons/blue.ico"
convert -size 16x16 xc:'#00ff00' "$icons/green.png"
printf '#!/bin/sh\nexit 0\n' >"$icons/tool"
chmod +x "$icons/tool"
cat >"$XDG_DATA_HOME/applications/qx-e2e-tool.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Tool
Exec=$icons/tool
Icon=$icons/green.png
ENTRY

printf '[Gp1]\r\nGpName=red\r\nIconName=%s\r\nIconNo=0\r\n' "$icons/red.png" >"$E2E_PROG/Gp.INI"
printf '[Gp3]\r\nGpName=blue\r\nIconName=%s\r\nIconNo=\r\n' "$icons/blue.ico" >>"$E2E_PROG/Gp.INI"
printf '[Gp32]\r\nGpName=tool\r\nIconName=%s\r\nIconNo=0\r\n' "$icons/tool" >>"$E2E_PROG/Gp.INI"

"$E2E_PROG/qxbar" >"$E2E_DIR/qxbar.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_window QxBar >/dev/null || fail "the bar did not appear"
sleep 0.5

# Slot i's icon is at x = 196 + 18i - 16 .. +15, y = 2 .. 17.
e2e_shot page1
e2e_expect_pixel page1 $((196 + 2)) 2 ff0000
e2e_expect_pixel page1 $((196 + 17)) 17 ff0000
e2e_expect_pixel page1 $((196 + 38)) 9 0000ff
e2e_expect_pixel page1 $((196 + 20)) 9 "$(e2e_pixel page1 $((196 + 56)) 9)"  # empty cells alike

xdotool mousemove $((196 + 603)) 14 click 1   # next page
sleep 0.5
e2e_shot page2
e2e_expect_pixel page2 $((196 + 20)) 2 00ff00   # group 32 is slot 2 of page 2
e2e_expect_pixel page2 $((196 + 35)) 17 00ff00
[ "$(e2e_pixel page2 $((196 + 2)) 2)" != ff0000 ] || fail "page 2 still shows group 1"

xdotool mousemove $((196 + 603)) 5 click 1    # previous page
sleep 0.5
e2e_shot page1again
e2e_expect_pixel page1again $((196 + 2)) 2 ff0000
e2e_expect_pixel page1again $((196 + 38)) 9 0000ff
echo "paging end-to-end checks passed"
