#!/bin/bash
# What the window says it shows: the title names the game folder, whether
# qvsedit starts in it, is given it, or is given its SAVE7.GAM in any
# case; the program then works on that folder's file; and the window's
# icon is the editor's own, the one installed for the desktop; over the
# window X shows no pointer of its own, only the one the editor draws.
. "$(dirname "$0")/lib.sh"

: "${QVS_ICON_DIR:?}"
start_x_server
dash=$'\xE2\x80\x93'

game=$(make_game_dir "My Galaxy")
mkdir -p "$E2E_WORK/elsewhere"
cat >"$E2E_WORK/session" <<'SESSION'
key 2
screen map
SESSION
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"

# Started in the folder.
start_editor "$game"
expect_title "QVSEDIT $dash My Galaxy"
"$QVS_X11_PROBE" icon "$WIN" "$E2E_WORK/icon.png" || fail "the window has no icon"
cmp "$E2E_WORK/icon.png" "$QVS_ICON_DIR/hicolor/64x64/apps/qvsedit.png" ||
  fail "the window's icon is not the editor's 64x64 icon"
note "the window's icon is the installed 64x64 icon"
# Hidden once the first picture shows, a moment after the window maps.
for _ in $(seq 50); do
  pointer=$("$QVS_X11_PROBE" pointer "$WIN")
  [ "$pointer" = hidden ] && break
  sleep 0.1
done
[ "$pointer" = hidden ] || fail "X shows its own pointer over the window, beside the editor's"
note "X shows no pointer over the window"
xdotool key 5
wait_editor_exit

# Given the folder, or its save file under another case, from elsewhere:
# the map is that folder's galaxy.
mv "$game/SAVE7.GAM" "$game/save7.Gam"
for target in "$game" "$game/save7.Gam" "$game/SAVE7.GAM"; do
  start_editor "$E2E_WORK/elsewhere" "$target"
  expect_title "QVSEDIT $dash My Galaxy"
  xdotool key 2
  expect_screen "$E2E_WORK/reference/map.png"
  xdotool key q
  wait_editor_exit
  [ "$APP_STATUS" -eq 0 ] || fail "qvsedit '$target' ended with status $APP_STATUS"
  note "qvsedit '$target' works on the galaxy of 'My Galaxy'"
done
[ -z "$(ls "$E2E_WORK/elsewhere")" ] || fail "the program wrote into the folder it was started from"
