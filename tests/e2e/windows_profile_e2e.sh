#!/usr/bin/env bash
# A profile made on Windows (CP932, CR LF, C:\ and D:\ paths, group icons in
# SHELL32.DLL) put in place as it is, with a made-up Wine prefix: the groups
# and rows show their icons, the accessories start their stand-ins in the
# home folder, a Windows program starts through Wine in its folder, the
# document on an unmapped drive gives one message, and the profile's bytes
# never change.
source "$(dirname "$0")/xsession.sh" "$1"
e2e_start_x
e2e_program_folder

export HOME="$E2E_DIR/home" WINEPREFIX="$E2E_DIR/prefix"
export XDG_DATA_HOME="$E2E_DIR/data" XDG_CONFIG_HOME="$E2E_DIR/config"
export XDG_DATA_DIRS="$E2E_DIR/system:/usr/share"
apps="$XDG_DATA_HOME/applications"
mkdir -p "$HOME" "$apps" "$XDG_CONFIG_HOME" "$E2E_DIR/system" "$E2E_DIR/bin"

# The desktop's stand-ins: a text editor (Notepad) and a paint program
# (Mspaint), each writing where it started.
convert -size 16x16 xc:'#0000ff' "$E2E_DIR/editor.png"
convert -size 16x16 xc:'#00ff00' "$E2E_DIR/paint.png"
for tool in editor paint; do
  printf '#!/bin/sh\npwd >"%s/%s.part" && mv "%s/%s.part" "%s/%s.seen"\n' \
    "$E2E_DIR" "$tool" "$E2E_DIR" "$tool" "$E2E_DIR" "$tool" >"$E2E_DIR/$tool.sh"
  chmod +x "$E2E_DIR/$tool.sh"
done
printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=%s %%f\nIcon=%s\nMimeType=text/plain;\n' \
  "$E2E_DIR/editor.sh" "$E2E_DIR/editor.png" >"$apps/qx-e2e-editor.desktop"
printf '[Desktop Entry]\nType=Application\nName=Paint\nExec=%s\nIcon=%s\nCategories=Graphics;RasterGraphics;\n' \
  "$E2E_DIR/paint.sh" "$E2E_DIR/paint.png" >"$apps/qx-e2e-paint.desktop"
printf '[Default Applications]\ntext/plain=qx-e2e-editor.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

# Wine: a stand-in that writes its folder and arguments.
cat >"$E2E_DIR/bin/wine" <<SCRIPT
#!/bin/sh
{ pwd; for a in "\$@"; do printf '%s\n' "\$a"; done; } >"$E2E_DIR/wine.part"
mv "$E2E_DIR/wine.part" "$E2E_DIR/wine.seen"
SCRIPT
chmod +x "$E2E_DIR/bin/wine"
export PATH="$E2E_DIR/bin:$PATH"

# A fresh prefix: drive C with an empty Windows folder and one program,
# whose icons are those of the stand-in library. Drive D is not mapped.
mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c/windows" \
  "$WINEPREFIX/drive_c/Program Files/Tool"
ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
cp "$E2E_PROG/windows/system/Shell32.dll" "$WINEPREFIX/drive_c/Program Files/Tool/tool.exe"

sed 's/$/\r/' <<'INI' | iconv -f UTF-8 -t CP932 >"$E2E_PROG/Gp.INI"
[Settei]
UpDown=B
Hyoji=F
[Gp1]
GpName=ウィンドウズ
IconName=C:\WINDOWS\SYSTEM\SHELL32.DLL
IconNo=0
AppName1=メモ帳
ExeName1=C:\WINDOWS\NOTEPAD.EXE
WorkDir1=C:\WINDOWS
AppName2=ペイント
ExeName2=C:\Program Files\Accessories\MSPAINT.EXE
WorkDir2=C:\Program Files\Accessories
AppName3=ツール
ExeName3=C:\PROGRAM FILES\TOOL\TOOL.EXE
WorkDir3=C:\Program Files\Tool
AppName4=見積書
ExeName4=D:\仕事\見積書.xls
WorkDir4=D:\仕事
[Gp2]
GpName=システム
IconName=c:\windows\system\shell32.dll
IconNo=1
[Gp3]
GpName=ツール
IconName=C:\Program Files\Tool\TOOL.EXE
IconNo=0
[GpTool]
AppName1=メモ帳
ExeName1=Notepad.exe
WorkDir1=C:\WINDOWS
AppName3=ペイント
ExeName3=C:\Program Files\Accessories\Mspaint.exe
WorkDir3=C:\Program Files\Accessories
INI
cp "$E2E_PROG/Gp.INI" "$E2E_DIR/Gp.INI.before"

no_message_box() {
  sleep 1
  if xdotool search --onlyvisible --name '^QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ$' >/dev/null 2>&1; then
    e2e_shot "unexpected_$1"
    fail "a message box appeared after $1"
  fi
}

e2e_start_bar qxbar.log
sleep 1
e2e_shot bar
# Group icons: SHELL32.DLL's first and second icon from the stand-in
# library, whatever the case, and the Windows program's own.
cell() { echo $((196 + 18 * $1 - 16 + $2)) $((2 + $3)); }
shell32_0=$(e2e_pixel bar $(cell 1 8 8))
shell32_1=$(e2e_pixel bar $(cell 2 8 8))
empty=$(e2e_pixel bar $(cell 4 8 8))   # an empty group's cell
[ "$shell32_0" != "$empty" ] || fail "group 1 shows no icon"
[ "$shell32_1" != "$empty" ] || fail "group 2 shows no icon"
[ "$shell32_0" != "$shell32_1" ] || fail "groups 1 and 2 show the same icon"
e2e_expect_pixel bar $(cell 3 8 8) "$shell32_0"

row() { echo $((196 + 9)) $((20 + 18 * $1 + 9)); }
open_group() {
  xdotool mousemove $((196 + 18 * $1 - 9)) 9 click 1
  sleep 0.8
}

open_group 1
e2e_shot column
e2e_expect_pixel column $(row 1) 0000ff        # Notepad: the editor of text
e2e_expect_pixel column $(row 2) 00ff00        # Mspaint: the paint program
e2e_expect_pixel column $(row 3) "$shell32_0"  # the Windows program's own icon

xdotool mousemove $(row 1) click 1
e2e_wait_file "$E2E_DIR/editor.seen" || fail "Notepad did not start the editor"
[ "$(cat "$E2E_DIR/editor.seen")" = "$HOME" ] || fail "the editor ran in $(cat "$E2E_DIR/editor.seen")"
no_message_box notepad

open_group 1
xdotool mousemove $(row 2) click 1
e2e_wait_file "$E2E_DIR/paint.seen" || fail "Mspaint did not start the paint program"
[ "$(cat "$E2E_DIR/paint.seen")" = "$HOME" ] || fail "the paint program ran in $(cat "$E2E_DIR/paint.seen")"
no_message_box mspaint

open_group 1
xdotool mousemove $(row 3) click 1
e2e_wait_file "$E2E_DIR/wine.seen" || fail "the Windows program did not start through Wine"
expected="$WINEPREFIX/drive_c/Program Files/Tool
$WINEPREFIX/drive_c/Program Files/Tool/tool.exe"
[ "$(cat "$E2E_DIR/wine.seen")" = "$expected" ] || fail "wine saw: $(cat "$E2E_DIR/wine.seen")"
no_message_box tool

# The document on drive D: one message, naming the drive.
open_group 1
xdotool mousemove $(row 4) click 1
box=$(e2e_wait_window 'QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ') || fail "no message for the unmapped drive D"
sleep 0.5
e2e_shot drive_d
xdotool windowactivate --sync "$box" key Return
no_message_box "the drive message"

# The standard tools of a Windows profile: Notepad in C:\WINDOWS starts the editor in home.
rm -f "$E2E_DIR/editor.seen" "$E2E_DIR/paint.seen"
xdotool mousemove $((196 + 567)) 9 click 1
sleep 0.8
e2e_shot tools
e2e_expect_pixel tools $((754 + 9)) $((20 + 18 + 9)) 0000ff
xdotool mousemove $((754 + 9)) $((20 + 18 + 9)) click 1
e2e_wait_file "$E2E_DIR/editor.seen" || fail "the standard Notepad did not start the editor"
[ "$(cat "$E2E_DIR/editor.seen")" = "$HOME" ] || fail "the editor ran in $(cat "$E2E_DIR/editor.seen")"
no_message_box "the standard Notepad"
# Mspaint's folder exists nowhere here: the stand-in starts all the same.
xdotool mousemove $((196 + 567)) 9 click 1
sleep 0.8
xdotool mousemove $((754 + 9)) $((20 + 18 * 3 + 9)) click 1
e2e_wait_file "$E2E_DIR/paint.seen" || fail "the standard Mspaint did not start the paint program"
[ "$(cat "$E2E_DIR/paint.seen")" = "$HOME" ] || fail "the paint program ran in $(cat "$E2E_DIR/paint.seen")"
no_message_box "the standard Mspaint"

cmp -s "$E2E_DIR/Gp.INI.before" "$E2E_PROG/Gp.INI" || fail "the profile changed while the bar ran"
e2e_stop "$E2E_BAR_PID"
cmp -s "$E2E_DIR/Gp.INI.before" "$E2E_PROG/Gp.INI" || fail "the profile changed when the bar ended"
echo "Windows profile end-to-end checks passed"
