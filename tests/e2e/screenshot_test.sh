#!/bin/bash
# PrintScreen, and Shift+F12 where the desktop takes PrintScreen, write the
# PC's screen into the pictures folder as the scripted host pictures it
# (the 640x400 text screen, the 640x480 map), named with the time; the
# title and standard error say where. The program never sees the keys.
. "$(dirname "$0")/lib.sh"

XDG_PICTURES_DIR=$E2E_WORK/Pictures
export XDG_PICTURES_DIR
start_x_server 1300x980
game=$(make_game_dir game)
cat >"$E2E_WORK/session" <<SESSION
screen menu
key 2
screen map
SESSION
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"

# Waits until the pictures folder holds $1 files; prints the newest.
expect_pictures() {
  for _ in $(seq 100); do
    count=$(find "$XDG_PICTURES_DIR" -name 'qvsedit-*.png' 2>/dev/null | wc -l)
    [ "$count" -eq "$1" ] && {
      find "$XDG_PICTURES_DIR" -name 'qvsedit-*.png' -printf '%T@ %p\n' | sort -n | tail -n 1 | cut -d' ' -f2-
      return 0
    }
    sleep 0.05
  done
  fail "the pictures folder holds $count screenshots, not $1"
}

start_editor "$game"
xdotool key Print
shot=$(expect_pictures 1)
case $(basename "$shot") in
  qvsedit-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].png) ;;
  *) fail "the screenshot is named '$(basename "$shot")'" ;;
esac
cmp -s "$shot" "$E2E_WORK/reference/menu.png" || fail "the menu's screenshot differs from qvsedit-run's picture"
grep -qx "qvsedit: screenshot saved as $shot" "$E2E_WORK/stderr" ||
  fail "standard error says '$(cat "$E2E_WORK/stderr")'"
expect_title "QVSEDIT – game – screenshot saved as $shot"
expect_screen "$E2E_WORK/reference/menu.png"
note "PrintScreen on the menu: its 640x400 picture in the pictures folder, the title says where"
# A few seconds later, with the menu waiting untouched, the note is gone.
sleep 5
expect_title "QVSEDIT – game"
note "the title is the folder's alone again"

xdotool key 2
expect_screen "$E2E_WORK/reference/map.png"
xdotool key shift+F12
shot=$(expect_pictures 2)
cmp -s "$shot" "$E2E_WORK/reference/map.png" || fail "the map's screenshot differs from qvsedit-run's picture"
# Shift+F12 is not F12: the scale stays whole.
expect_screen "$E2E_WORK/reference/map.png"
note "Shift+F12 on the map: its 640x480 picture, the scale unchanged"
kill -s TERM "$APP_PID"
wait_editor_exit
