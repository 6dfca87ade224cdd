#!/bin/bash
# Dropping onto the window, as a file manager drops (XDND), without and
# with a window manager: a folder, or a SAVE7.GAM in any case, dropped
# while the main menu shows becomes the game folder (the title says so,
# and the reserve tool then works on that folder's file, not the old
# one's); anything else dropped there, and any drop elsewhere in the
# program, changes nothing.
. "$(dirname "$0")/lib.sh"

dash=$'\xE2\x80\x93'

for wm in none openbox; do
  start_x_server
  [ $wm = openbox ] && start_window_manager
  first=$(make_game_dir "$wm/first")
  second=$(make_game_dir "$wm/second")
  third=$(make_game_dir "$wm/third")
  mv "$third/SAVE7.GAM" "$third/Save7.gam"
  echo "notes" >"$E2E_WORK/$wm/notes.txt"
  cp "$first/SAVE7.GAM" "$E2E_WORK/$wm/original.gam"
  # The second galaxy holds more money, so the reserve screen tells the
  # two folders apart.
  printf 'key 3\ntype 1000\nkey Enter\nwait 2500\nkey Enter\n' |
    "$QVSEDIT_RUN" --dir "$second" - >/dev/null || fail "could not raise the second reserve"
  cat >"$E2E_WORK/$wm/session" <<'SESSION'
key 3
type 77
key Enter
wait 2500
screen reserve-total
key Enter
key 2
screen map
SESSION
  reference_run "$E2E_WORK/$wm/session" "$second" "$E2E_WORK/$wm/reference"

  start_editor "$first"
  expect_title "QVSEDIT $dash first"
  "$QVS_X11_PROBE" drop "$WIN" "$E2E_WORK/$wm/notes.txt" || fail "$wm: the window took no drop"
  "$QVS_X11_PROBE" drop "$WIN" "$E2E_WORK/$wm/missing" || fail "$wm: the window took no drop"
  sleep 0.3
  expect_title "QVSEDIT $dash first"
  note "$wm: a file that is no save file, and a path that is not there, change nothing"

  "$QVS_X11_PROBE" drop "$WIN" "$third/Save7.gam" || fail "$wm: the save file's drop failed"
  expect_title "QVSEDIT $dash third"
  "$QVS_X11_PROBE" drop "$WIN" "$second" || fail "$wm: the folder's drop failed"
  expect_title "QVSEDIT $dash second"
  play_in_window "$E2E_WORK/$wm/session" "$E2E_WORK/$wm/reference"
  cmp "$second/SAVE7.GAM" "$E2E_WORK/$wm/reference/game/SAVE7.GAM" ||
    fail "$wm: the reserve tool did not work on the dropped folder's file"
  cmp "$first/SAVE7.GAM" "$E2E_WORK/$wm/original.gam" || fail "$wm: the first folder's file changed"
  note "$wm: the dropped folder is the game folder"

  # In the editing session (its map now shows) a drop changes nothing.
  "$QVS_X11_PROBE" drop "$WIN" "$first" || fail "$wm: the window took no drop in the session"
  sleep 0.5
  expect_title "QVSEDIT $dash second"
  xdotool key q
  wait_editor_exit
  [ "$APP_STATUS" -eq 0 ] || fail "$wm: Q ended with status $APP_STATUS"
  note "$wm: a drop in the editing session changes nothing"

  stop_window_manager
  stop_x_server
done
