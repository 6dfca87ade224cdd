#!/bin/bash
# A click that is over at once, with the pointer moved on in the same
# burst of real X input (press, release and a fast move in one xdotool
# command, no pause between them), acts where it happened: the star under
# the press is selected, not the one the pointer went to afterwards.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
read -r s1x s1y <<<"$(star_pixel "$game/SAVE7.GAM" 1)" || fail "no star 1"
read -r s2x s2y <<<"$(star_pixel "$game/SAVE7.GAM" 2)" || fail "no star 2"

cat >"$E2E_WORK/session" <<SESSION
key 2
screen map
click $s2x $s2y
move $s1x $s1y
screen star-2-selected
click $s1x $s1y
move $s2x $s2y
screen star-1-selected
SESSION
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"

start_editor "$game"
xdotool key 2
expect_screen "$E2E_WORK/reference/map.png"
for pair in "$s2x $s2y $s1x $s1y star-2-selected" "$s1x $s1y $s2x $s2y star-1-selected"; do
  read -r x y to_x to_y screen <<<"$pair"
  xdotool mousemove --window "$WIN" "$x" "$y" mousedown 1 mouseup 1 mousemove --window "$WIN" "$to_x" "$to_y"
  expect_screen "$E2E_WORK/reference/$screen.png"
done
xdotool key q
wait_editor_exit
[ "$APP_STATUS" -eq 0 ] || fail "Q ended with status $APP_STATUS"
note "clicks in one burst with a move: each acted where it happened"
