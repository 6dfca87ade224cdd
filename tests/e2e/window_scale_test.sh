#!/bin/bash
# The picture at other sizes than 640x480, without and with a window
# manager: the window opens at the largest whole scale whose framed window
# fits the desktop; the text and graphics screens fill the same 4:3
# picture, every pixel an even block (text rows as sharp as scaling 400
# rows to 480 allows); F12 switches to filling the window and back; the
# mouse lands on the same screen pixel at any scale; and a window manager
# keeps the window from shrinking below 640x480.
. "$(dirname "$0")/lib.sh"

start_x_server 1300x980
game=$(make_game_dir game)
read -r sx sy <<<"$(star_pixel "$game/SAVE7.GAM" 3)" || fail "no star 3"
cat >"$E2E_WORK/session" <<SESSION
screen menu
key 2
screen map
click $sx $sy
screen star-3-selected
SESSION
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"
ref=$E2E_WORK/reference

# A click on screen pixel (x, y) of a picture of w x h at (left, top).
click_scaled() {
  xdotool mousemove --window "$WIN" $(($5 + $1 * $3 / 640 + $3 / 1280)) $(($6 + $2 * $4 / 480 + $4 / 960))
  sleep 0.05
  xdotool mousedown 1
  sleep "$HOLD_S"
  xdotool mouseup 1
}

# The program's pointer stays on its screen pixel when the picture moves
# under the X pointer; a move brings the two together again.
settle_pointer() {
  # X reports no motion to where the pointer already is: two moves.
  xdotool mousemove --window "$WIN" 601 651
  sleep 0.05
  xdotool mousemove --window "$WIN" 600 650
  sleep 0.1
}

# No frame: two times 640x480 fits 1300x980.
start_editor "$game"
expect_window_size 1280x960
note "the menu, a 640x400 text screen, fills the 4:3 picture at twice the size"
xdotool key 2
expect_screen "$ref/map.png"
click_scaled "$sx" "$sy" 1280 960 0 0
expect_screen "$ref/star-3-selected.png"

# A window of another shape: whole scale 1, centred; F12 fills it, sharp,
# and the mouse follows; F12 again goes back.
xdotool windowsize "$WIN" 1000 700
expect_window_size 1000x700
settle_pointer
expect_screen "$ref/star-3-selected.png"
# Made as large as a 1280x720 laptop's maximised window: a whole scale
# would leave a third of the height black, so the picture fills it by
# itself, as in full screen; back at 1000x700 it is whole again.
xdotool windowsize "$WIN" 1280 720
expect_window_size 1280x720
settle_pointer
SCALE=fill expect_screen "$ref/star-3-selected.png"
xdotool windowsize "$WIN" 1000 700
expect_window_size 1000x700
settle_pointer
expect_screen "$ref/star-3-selected.png"
xdotool key F12
settle_pointer
SCALE=fill expect_screen "$ref/star-3-selected.png"
kill -s TERM "$APP_PID"
wait_editor_exit

start_editor "$game" --scale fill
xdotool windowsize "$WIN" 1000 700
expect_window_size 1000x700
settle_pointer
SCALE=fill expect_screen "$(menu_picture)"
xdotool key 2
SCALE=fill expect_screen "$ref/map.png"
# 933x700 at (33, 0): the 4:3 picture filling 1000x700.
click_scaled "$sx" "$sy" 933 700 33 0
SCALE=fill expect_screen "$ref/star-3-selected.png"
xdotool key F12
settle_pointer
expect_screen "$ref/star-3-selected.png"
kill -s TERM "$APP_PID"
wait_editor_exit

# With a window manager the frame no longer fits twice 640x480 on 980
# rows: the window opens at 640x480, and is held there when shrunk.
start_window_manager
start_editor "$game"
expect_window_size 640x480
xdotool windowsize "$WIN" 300 200
sleep 0.5
expect_window_size 640x480
expect_screen "$(menu_picture)"
xdotool windowsize "$WIN" 1280 960
expect_window_size 1280x960
expect_screen "$(menu_picture)"
xdotool key 5
wait_editor_exit
[ "$APP_STATUS" -eq 0 ] || fail "key 5 ended with status $APP_STATUS"
