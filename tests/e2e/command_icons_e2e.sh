#!/usr/bin/env bash
# Commands and Windows shortcuts on the real bar: a bare command or a
# command line on PATH shows its desktop entry's icon, else the theme icon of
# its name, else the generic program icon, in group cells and rows alike; a
# shortcut shows the icon it names through a made-up Wine prefix, one that
# cannot be read the generic icon, and a click starts it through Wine.
source "$(dirname "$0")/xsession.sh" "$1"
seeds="$(cd "$(dirname "$0")/../../fuzz/corpus/fuzz_shell_link" && pwd)"
e2e_start_x
e2e_program_folder

export HOME="$E2E_DIR/home" WINEPREFIX="$E2E_DIR/prefix"
export XDG_DATA_HOME="$E2E_DIR/data" XDG_CONFIG_HOME="$E2E_DIR/config"
export XDG_DATA_DIRS="$E2E_DIR/system:/usr/share"
mkdir -p "$HOME" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$E2E_DIR/system" \
  "$E2E_DIR/bin" "$XDG_DATA_HOME/icons/hicolor/16x16/apps"

# Three programs on PATH: one with a desktop entry, one with a theme icon of
# its name, one with neither. Each notes that it ran.
for program in qxe2e-entry qxe2e-themed qxe2e-plain; do
  printf '#!/bin/sh\necho "$@" >"%s/%s.part" && mv "%s/%s.part" "%s/%s.seen"\n' \
    "$E2E_DIR" "$program" "$E2E_DIR" "$program" "$E2E_DIR" "$program" >"$E2E_DIR/bin/$program"
  chmod +x "$E2E_DIR/bin/$program"
done
convert -size 16x16 xc:'#ff0000' "$XDG_DATA_HOME/icons/hicolor/16x16/apps/qxe2e-red.png"
convert -size 16x16 xc:'#00ff00' "$XDG_DATA_HOME/icons/hicolor/16x16/apps/qxe2e-themed.png"
printf '[Desktop Entry]\nType=Application\nName=Entry\nExec=qxe2e-entry %%U\nIcon=qxe2e-red\n' \
  >"$XDG_DATA_HOME/applications/qxe2e-entry.desktop"

# Wine: a stand-in that writes its arguments.
cat >"$E2E_DIR/bin/wine" <<SCRIPT
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done >"$E2E_DIR/wine.part"
mv "$E2E_DIR/wine.part" "$E2E_DIR/wine.seen"
SCRIPT
chmod +x "$E2E_DIR/bin/wine"
export PATH="$E2E_DIR/bin:$PATH"

# The shortcut names icon 3 of %SystemRoot%\system32\shell32.dll; the
# prefix holds the stand-in library there.
mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c/windows/system32"
ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
cp "$E2E_PROG/windows/system/Shell32.dll" "$WINEPREFIX/drive_c/windows/system32/shell32.dll"
cp "$seeds/unicode.lnk" "$E2E_DIR/tools.lnk"
printf 'not a shortcut\r\n' >"$E2E_DIR/broken.lnk"

sed 's/$/\r/' <<INI >"$E2E_PROG/Gp.INI"
[Settei]
UpDown=B
Hyoji=F
[Gp1]
GpName=entry
IconName=qxe2e-entry --new
IconNo=0
AppName1=entry
ExeName1=qxe2e-entry --new 'a b'
AppName2=themed
ExeName2=qxe2e-themed
AppName3=plain
ExeName3=qxe2e-plain -e nano
AppName4=tools
ExeName4=$E2E_DIR/tools.lnk
AppName5=broken
ExeName5=$E2E_DIR/broken.lnk
[Gp2]
GpName=themed
IconName=qxe2e-themed
IconNo=0
[Gp3]
GpName=plain
IconName=qxe2e-plain
IconNo=0
[Gp4]
GpName=tools
IconName=$E2E_DIR/tools.lnk
IconNo=0
[Gp5]
GpName=shell32
IconName=C:\WINDOWS\SYSTEM\SHELL32.DLL
IconNo=3
[Gp6]
GpName=broken
IconName=$E2E_DIR/broken.lnk
IconNo=0
INI

e2e_start_bar qxbar.log
sleep 1
e2e_shot bar
cell() { echo $((196 + 18 * $1 - 16 + $2)) $((2 + $3)); }
empty=$(e2e_pixel bar $(cell 8 8 8))
generic=$(e2e_pixel bar $(cell 3 8 8))
e2e_expect_pixel bar $(cell 1 8 8) ff0000
e2e_expect_pixel bar $(cell 2 8 8) 00ff00
[ "$generic" != "$empty" ] || fail "a command with no icon of its own shows an empty cell"
[ "$(e2e_pixel bar $(cell 4 8 8))" != "$empty" ] || fail "the shortcut's group shows no icon"
for x in 4 8 11; do
  for y in 4 8 11; do
    [ "$(e2e_pixel bar $(cell 4 $x $y))" = "$(e2e_pixel bar $(cell 5 $x $y))" ] ||
      fail "the shortcut does not show icon 3 of shell32.dll at ($x,$y)"
    [ "$(e2e_pixel bar $(cell 6 $x $y))" = "$(e2e_pixel bar $(cell 3 $x $y))" ] ||
      fail "the unreadable shortcut does not show the generic icon at ($x,$y)"
  done
done

row() { echo $((196 + 9)) $((20 + 18 * $1 + 9)); }
xdotool mousemove $((196 + 18 - 9)) 9 click 1
sleep 0.8
e2e_shot column
e2e_expect_pixel column $(row 1) ff0000
e2e_expect_pixel column $(row 2) 00ff00
# The generic icon is partly transparent over the rows' grey.
row_generic=$(e2e_pixel column $(row 3))
[ "$row_generic" != c0c0c0 ] || fail "a command with no icon of its own shows an empty row"
e2e_expect_pixel column $(row 5) "$row_generic"
e2e_expect_pixel column $(row 4) "$(e2e_pixel bar $(cell 4 8 8))"

xdotool mousemove $(row 1) click 1
e2e_wait_file "$E2E_DIR/qxe2e-entry.seen" || fail "the command line did not start"
[ "$(cat "$E2E_DIR/qxe2e-entry.seen")" = "--new a b" ] || fail "the command saw: $(cat "$E2E_DIR/qxe2e-entry.seen")"

xdotool mousemove $((196 + 18 - 9)) 9 click 1
sleep 0.8
xdotool mousemove $(row 4) click 1
e2e_wait_file "$E2E_DIR/wine.seen" || fail "the shortcut did not start through Wine"
expected="start
/unix
$E2E_DIR/tools.lnk"
[ "$(cat "$E2E_DIR/wine.seen")" = "$expected" ] || fail "wine saw: $(cat "$E2E_DIR/wine.seen")"
if xdotool search --onlyvisible --name '^QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ$' >/dev/null 2>&1; then
  e2e_shot unexpected_message
  fail "a message box appeared"
fi
echo "command icons: ok"
