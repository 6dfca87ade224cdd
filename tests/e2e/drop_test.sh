#!/bin/bash
# Dropping onto the window, as a file manager drops (XDND), without and
# with a window manager: a folder, or a SAVE7.GAM in any case, dropped
# while the main menu shows becomes the game folder (the title says so,
# and the reserve tool then works on that folder's file, not the old
# one's); anything else dropped there, and any drop elsewhere in the
# program, changes nothing. A dropped folder holding a save cut off half
# way is put back before the reserve tool opens it, as at a start.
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

  if [ $wm = none ] && command -v strace >/dev/null 2>&1; then
    # A save of two stars killed at its second patch (the backup's copy
    # and the journal are the first two pwrites): half saved, journal left.
    cut=$(make_game_dir "$wm/cut")
    cp "$cut/SAVE7.GAM" "$E2E_WORK/$wm/cut-original.gam"
    {
      echo "key 2"
      for s in 1 2; do
        read -r px py < <(star_pixel "$cut/SAVE7.GAM" "$s")
        echo "click $px $py"
        echo "click 560 $(row_y 4)"
        echo "type 5$s"
        echo "key Enter"
      done
      echo "key S"
    } >"$E2E_WORK/$wm/cut-session"
    (strace -f -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=SIGKILL:when=4 \
      "$QVSEDIT_RUN" --dir "$cut" "$E2E_WORK/$wm/cut-session" >/dev/null 2>&1 || true) 2>/dev/null
    [ -e "$cut/SAVE7.JNL" ] || fail "$wm: the killed save left no journal; the test would prove nothing"
    ! cmp -s "$cut/SAVE7.GAM" "$E2E_WORK/$wm/cut-original.gam" || fail "$wm: the killed save wrote nothing"
    start_editor "$first"
    expect_title "QVSEDIT $dash first"
    "$QVS_X11_PROBE" drop "$WIN" "$cut" || fail "$wm: the cut folder's drop failed"
    expect_title "QVSEDIT $dash cut"
    xdotool key 3
    sleep 0.5
    grep -q "SAVE7.GAM restored to the galaxy from before a save that was cut off (from SAVE7.JNL)" \
      "$E2E_WORK/stderr" || fail "$wm: the dropped folder's cut-off save was not put back"
    [ ! -e "$cut/SAVE7.JNL" ] || fail "$wm: the journal stayed"
    cmp -s "$cut/SAVE7.GAM" "$E2E_WORK/$wm/cut-original.gam" || fail "$wm: SAVE7.GAM is not the galaxy from before"
    xdotool key Return
    sleep 2.8
    xdotool key Return
    sleep 0.3
    xdotool key 5
    wait_editor_exit
    [ "$APP_STATUS" -eq 0 ] || fail "$wm: key 5 ended with status $APP_STATUS"
    cmp -s "$cut/SAVE7.BAK" "$E2E_WORK/$wm/cut-original.gam" || fail "$wm: SAVE7.BAK is not the galaxy from before"
    note "$wm: a dropped folder's save cut off half way is put back before key 3 opens it"
  fi

  stop_window_manager
  stop_x_server
done
