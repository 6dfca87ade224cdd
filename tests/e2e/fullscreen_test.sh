#!/bin/bash
# Full screen, without and with a window manager: F11 and Alt+Enter switch
# it on and off (the picture at the largest whole scale, centred in the
# desktop, black around it), --fullscreen starts that way, and so does any
# start on a desktop of 640x480. Where a whole scale would leave a third
# of the screen's height black (1366x768), full screen fills instead,
# until F12 asks for the whole scale.
. "$(dirname "$0")/lib.sh"

# Waits until the window is full screen on the 800x600 desktop, or back
# to its 640x480, and shows the menu.
expect_full() {
  expect_window_size 800x600
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  [ "$X,$Y" = "0,0" ] || fail "full screen, the window is at $X,$Y"
  expect_screen "$(menu_picture)"
}
expect_windowed() {
  expect_window_size 640x480
  expect_screen "$(menu_picture)"
}

for wm in none openbox; do
  start_x_server
  [ $wm = openbox ] && start_window_manager
  game=$(make_game_dir "game-$wm")

  start_editor "$game"
  xdotool key F11
  expect_full
  xdotool key F11
  expect_windowed
  xdotool key alt+Return
  expect_full
  xdotool key alt+KP_Enter
  expect_windowed
  note "$wm: F11 and Alt+Enter switch full screen on and off"
  xdotool key 5
  wait_editor_exit
  [ "$APP_STATUS" -eq 0 ] || fail "key 5 ended with status $APP_STATUS"

  start_editor "$game" --fullscreen
  expect_full
  xdotool key F11
  expect_windowed
  note "$wm: --fullscreen starts full screen, F11 leaves it"
  xdotool key 5
  wait_editor_exit

  stop_window_manager
  stop_x_server

  # A 640x480 desktop has no room for a framed window: full screen.
  start_x_server 640x480
  [ $wm = openbox ] && start_window_manager
  start_editor "$game"
  expect_window_size 640x480
  xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    [ $wm = none ] || fail "on a 640x480 desktop the window is not full screen"
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  [ "$X,$Y" = "0,0" ] || fail "on a 640x480 desktop the window is at $X,$Y"
  note "$wm: a 640x480 desktop starts full screen"
  xdotool key 5
  wait_editor_exit
  stop_window_manager
  stop_x_server
done

# A 1366x768 laptop: 640x480 would leave 288 of 768 rows black, so full
# screen fills (1024x768 in the middle); F12 goes to the whole scale and
# back; a window keeps the whole scale.
start_x_server 1366x768
start_window_manager
game=$(make_game_dir game-laptop)
SCALE=fill start_editor "$game" --fullscreen
expect_window_size 1366x768
SCALE=fill expect_screen "$(menu_picture)"
note "1366x768: full screen fills"
xdotool key F12
expect_screen "$(menu_picture)"
xdotool key F12
SCALE=fill expect_screen "$(menu_picture)"
note "1366x768: F12 takes the whole scale and gives the fill back"
kill -s TERM "$APP_PID"
wait_editor_exit
start_editor "$game"
expect_window_size 640x480
expect_screen "$(menu_picture)"
note "1366x768: the window at the whole scale"
xdotool key 5
wait_editor_exit
